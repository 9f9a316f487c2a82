#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Database.h"
#include "Seed.h"

namespace devserver {

struct Profile {
    std::string id;
    std::string username;
    std::string phone;
    std::int64_t coins = 0;
    std::int64_t lives = 3;
    std::optional<std::string> lifeLostAt;
    std::string lastOpenedLevelId;
};

struct ProfileUpdate {
    std::int64_t lives = 0;
    std::optional<std::string> lifeLostAt;
    std::optional<std::string> lastOpenedLevelId;
};

struct LevelState {
    std::string levelId;
    std::int64_t attempts = 0;
    std::int64_t collectedCoins = 0;
    std::optional<std::vector<std::string>> coinBoxes;
    std::optional<std::vector<std::string>> liveBoxes;
};

struct PromoCode {
    std::string id;
    std::string code;
    std::string description;
    std::string redirectUrl;
    std::string expiresAt;
};

struct StageState {
    std::string id;
    double passPercent;
    std::int64_t rewardAmount;
    bool passed;
    std::optional<PromoCode> promoCode;
};

// Every player's profile, levels, completed stages and collected promo codes, over the seeded
// stages, levels and promo codes. Safe to use from the server's worker threads: reads run on
// connections of their own (the database in WAL mode, so they never wait for a write), and
// writes go to one writer that commits whatever has queued up in one transaction, so many
// players share each flush. A write returns once its transaction is on disk (synchronous
// FULL): an acknowledged write survives the process being killed.
class Store {
public:
    Store(const std::string& databasePath, const Seed& seed);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool IsKnownLevel(const std::string& levelId) const;
    bool IsKnownStage(const std::string& stageId) const;
    // The picture file of a promo code, if there is such a code.
    std::optional<std::filesystem::path> PromoImage(const std::string& promoId) const;

    // A new user gets an empty last opened level, 3 lives and 0 coins.
    Profile GetOrCreateProfile(const std::string& userId);
    void UpdateProfile(const std::string& userId, const ProfileUpdate& update);
    std::vector<LevelState> Levels(const std::string& userId);
    void PutLevel(const std::string& userId, const LevelState& level);
    std::vector<StageState> Stages(const std::string& userId);
    // Marks the stage passed and credits its reward, both only the first time. Returns the
    // balance afterwards.
    std::int64_t CompleteStage(const std::string& userId, const std::string& stageId);
    // Adds the stage's promo code to the user's list once; false when the stage has none.
    bool CollectPromoCode(const std::string& userId, const std::string& stageId);
    std::vector<PromoCode> CollectedPromoCodes(const std::string& userId);

private:
    // A read connection lent to one thread for one read.
    class Reader {
    public:
        Reader(Store& store, std::unique_ptr<Database> db) : _store(store), _db(std::move(db)) {}
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        Database& operator*() { return *_db; }
        Database* operator->() { return _db.get(); }

    private:
        Store& _store;
        std::unique_ptr<Database> _db;
    };
    Reader Read();

    // Runs the change in the next group commit and returns once it is on disk. The change runs
    // in a savepoint of its own: when it throws, only it is undone, and the exception comes
    // back here.
    void Write(std::function<void(Database&)> change);
    void WriteLoop();
    // Copies the log's pages into the database file now and then, beside the writer, so no
    // commit waits for a checkpoint.
    void CheckpointLoop();

    void CreateSchema();
    void LoadSeed(const Seed& seed);
    void EnsureUser(Database& db, const std::string& userId);
    // Adds the coins to the balance, which stops at the largest amount the game can read.
    void Credit(Database& db, const std::string& userId, std::int64_t coins);
    // Pays each coin box of the level the first time the player reports it opened; a box the
    // seed does not know pays nothing.
    void PayCoinBoxes(Database& db, const std::string& userId, const std::string& levelId, const std::vector<std::string>& boxIds);

    struct PendingWrite {
        std::function<void(Database&)> change;
        std::promise<void> done;
    };

    std::string _path;
    Database _writer;
    // What the seed says, fixed after the start.
    std::vector<std::string> _stageOrder;
    std::map<std::string, std::filesystem::path> _promoImages;
    // Each seeded level's coin boxes and what they pay, by level id.
    std::map<std::string, std::map<std::string, std::int64_t>> _coinBoxesByLevel;

    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Database>> _idleReaders;

    std::mutex _writesMutex;
    std::condition_variable _writesQueued;
    std::vector<PendingWrite> _queuedWrites;
    bool _stopping = false;
    std::thread _writerThread;
    std::condition_variable _checkpointsEnd;
    std::thread _checkpointThread;
};

} // namespace devserver
