#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/WorkQueue.h"
#include "progress/ISaveLoadService.h"

namespace Source::Scripts::Progress {

// The player's progress as one JSON file on the device. A save replaces the file whole or not at
// all: a failed save leaves the previous progress loadable. Neither operation raises. The file is
// written and flushed on a thread of its own, saves in the order they were made; the record is
// read on the main thread when the save begins. A store destroyed with saves on their way
// finishes them first.
class LocalSaveLoadService final : public ISaveLoadService {
public:
    // The file is fileName in the data folder; a name that is not a plain file name (a user id of
    // any text) is encoded so that it stays in that folder.
    LocalSaveLoadService(const std::string& fileName, const std::filesystem::path& dataFolder);

    SaveStatus GetSaveStatus() const override { return _statuses->save; }
    LoadStatus GetLoadStatus() const override { return _statuses->load; }
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) override;
    // The save above, completing with its own outcome (the status is the latest save's, and
    // saves may overlap).
    platform::Task<SaveStatus> Write(std::shared_ptr<PlayerProgressData> playerProgressData);
    bool IsSaving() const override { return _writes.Pending() > 0 || _statuses->save == SaveStatus::InProgress; }
    // Completes at once, unless saves are still on their way: then after them. On any failure (no file, unreadable, not a record) the status is Failed
    // and the record is a placeholder: user "0000", phone "0000", 0 coins, 3 lives.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override;

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    std::shared_ptr<PlayerProgressData> Load();

    std::filesystem::path _filePath;
    // Declared last: its destructor finishes the writes on their way while the rest still stands.
    struct Statuses {
        SaveStatus save = SaveStatus::NotSaved;
        LoadStatus load = LoadStatus::NotLoaded;
    };
    std::shared_ptr<Statuses> _statuses = std::make_shared<Statuses>();
    platform::WorkQueue _writes;
};

} // namespace Source::Scripts::Progress
