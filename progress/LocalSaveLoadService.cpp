#include "progress/LocalSaveLoadService.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "progress/SaveFileFormat.h"

namespace Source::Scripts::Progress {
namespace {

// Far above any real player's file (a thousand levels take a few hundred kilobytes), and a bound
// on what a damaged or planted file can make the game read.
constexpr std::size_t MaxSaveFileBytes = 16 * 1024 * 1024;

} // namespace

LocalSaveLoadService::LocalSaveLoadService(const std::string& fileName, const std::filesystem::path& dataFolder)
    : _filePath(dataFolder / platform::Files::SafeFileName(fileName))
{
}

platform::Task<void> LocalSaveLoadService::SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    _saveStatus = SaveStatus::InProgress;
    try {
        if (!playerProgressData)
            throw std::invalid_argument("no record to save");
        platform::Files::WriteAtomically(_filePath, ToSaveFileJson(*playerProgressData).Dump());
        _saveStatus = SaveStatus::Successful;
    } catch (const std::exception&) {
        // The caller reads the status and decides what the player is told.
        _saveStatus = SaveStatus::Failed;
    }
    co_return;
}

platform::Task<std::shared_ptr<PlayerProgressData>> LocalSaveLoadService::LoadProgress() { co_return Load(); }

std::shared_ptr<PlayerProgressData> LocalSaveLoadService::Load()
{
    _loadStatus = LoadStatus::InProgress;
    try {
        const auto text = platform::Files::ReadAll(_filePath, MaxSaveFileBytes);
        if (text) {
            // A byte-order mark is allowed in front of UTF-8, though the game never writes one.
            std::string_view content = *text;
            if (content.starts_with("\xEF\xBB\xBF"))
                content.remove_prefix(3);
            const auto json = platform::Json::Parse(content);
            if (auto record = json ? FromSaveFileJson(*json) : nullptr) {
                _loadStatus = LoadStatus::Successful;
                return record;
            }
        }
    } catch (const std::exception&) {
        // Unreadable or not a record: as good as no file.
    }
    _loadStatus = LoadStatus::Failed;
    return PlayerProgressData::New("0000", "0000", std::nullopt);
}

} // namespace Source::Scripts::Progress
