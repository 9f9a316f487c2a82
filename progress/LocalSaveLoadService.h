#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "progress/ISaveLoadService.h"

namespace Source::Scripts::Progress {

// The player's progress as one JSON file on the device. A save replaces the file whole or not at
// all: a failed save leaves the previous progress loadable. Neither operation raises.
class LocalSaveLoadService final : public ISaveLoadService {
public:
    // The file is fileName in the data folder; a name that is not a plain file name (a user id of
    // any text) is encoded so that it stays in that folder.
    LocalSaveLoadService(const std::string& fileName, const std::filesystem::path& dataFolder);

    SaveStatus GetSaveStatus() const override { return _saveStatus; }
    LoadStatus GetLoadStatus() const override { return _loadStatus; }
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) override;
    // Completes at once. On any failure (no file, unreadable, not a record) the status is Failed
    // and the record is a placeholder: user "0000", phone "0000", 0 coins, 3 lives.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override;

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    std::shared_ptr<PlayerProgressData> Load();

    std::filesystem::path _filePath;
    SaveStatus _saveStatus = SaveStatus::NotSaved;
    LoadStatus _loadStatus = LoadStatus::NotLoaded;
};

} // namespace Source::Scripts::Progress
