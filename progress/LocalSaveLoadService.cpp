#include "progress/LocalSaveLoadService.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "progress/SaveFileFormat.h"

namespace Source::Scripts::Progress {
namespace {

// Far above any real player's file (a thousand levels take a few hundred kilobytes), and a bound
// on what a damaged or planted file can make the game read.
constexpr std::size_t MaxSaveFileBytes = 16 * 1024 * 1024;

// The file's record, or null when there is none to read (no file, unreadable, not a record).
std::shared_ptr<PlayerProgressData> ReadRecord(const std::filesystem::path& file)
{
    try {
        const auto text = platform::Files::ReadAll(file, MaxSaveFileBytes);
        if (!text)
            return nullptr;
        // A byte-order mark is allowed in front of UTF-8, though the game never writes one.
        std::string_view content = *text;
        if (content.starts_with("\xEF\xBB\xBF"))
            content.remove_prefix(3);
        const auto json = platform::Json::Parse(content);
        return json ? FromSaveFileJson(*json) : nullptr;
    } catch (const std::exception&) {
        // Unreadable or not a record: as good as no file.
        return nullptr;
    }
}

std::shared_ptr<PlayerProgressData> Placeholder() { return PlayerProgressData::New("0000", "0000", std::nullopt); }

} // namespace

LocalSaveLoadService::LocalSaveLoadService(const std::string& fileName, const std::filesystem::path& dataFolder)
    : _filePath(dataFolder / platform::Files::SafeFileName(fileName))
{
}

platform::Task<void> LocalSaveLoadService::SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    auto writing = Write(std::move(playerProgressData));
    co_await writing;
}

platform::Task<SaveStatus> LocalSaveLoadService::Write(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    // The statuses are reached through their own holder after the wait: a caller may drop the
    // store before its save ends.
    const std::shared_ptr<Statuses> statuses = _statuses;
    statuses->save = SaveStatus::InProgress;
    // The caller reads the status and decides what the player is told.
    bool saved = false;
    try {
        if (!playerProgressData)
            throw std::invalid_argument("no record to save");
        // The record as it is now; the text and the disk's flushes are the writer's.
        auto document = std::make_shared<platform::Json>(ToSaveFileJson(*playerProgressData));
        auto write = [document, file = _filePath] { platform::Files::WriteAtomically(file, document->Dump()); };
        // Named, not a temporary of the co_await: GCC 12 destroys those twice.
        auto writing = _writes.Run(std::move(write));
        co_await writing;
        saved = true;
    } catch (const std::exception&) {
    }
    statuses->save = saved ? SaveStatus::Successful : SaveStatus::Failed;
    co_return statuses->save;
}

platform::Task<std::shared_ptr<PlayerProgressData>> LocalSaveLoadService::LoadProgress()
{
    // A load reads what the saves before it wrote.
    if (_writes.Pending() > 0) {
        const std::shared_ptr<Statuses> statuses = _statuses;
        statuses->load = LoadStatus::InProgress;
        auto reading = _writes.Run([file = _filePath] { return ReadRecord(file); });
        auto record = co_await reading;
        statuses->load = record ? LoadStatus::Successful : LoadStatus::Failed;
        co_return record ? record : Placeholder();
    }
    co_return Load();
}

std::shared_ptr<PlayerProgressData> LocalSaveLoadService::Load()
{
    _statuses->load = LoadStatus::InProgress;
    auto record = ReadRecord(_filePath);
    _statuses->load = record ? LoadStatus::Successful : LoadStatus::Failed;
    return record ? record : Placeholder();
}

} // namespace Source::Scripts::Progress
