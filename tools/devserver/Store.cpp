/*
 * Keeps the players' state and the seeded catalogue in one SQLite file. A method that changes
 * something hands a lambda to Write, which queues it and blocks on a future; WriteLoop runs the
 * queued lambdas on the one writing connection and answers the futures after the commit. A method
 * that reads borrows a pooled connection through Read, and the Reader gives it back at the end of
 * its scope. What the seed puts in memory is filled in the constructor before the threads start,
 * and is read afterwards without a lock.
 */
#include "Store.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace devserver {
namespace {

// Keeps "no list" apart from "an empty list": nullopt stays nullopt and is stored as NULL, an
// empty vector becomes the text []. The dump throws on a string that is not valid UTF-8, which
// undoes the change it runs in.
std::optional<std::string> ListToText(const std::optional<std::vector<std::string>>& list)
{
    if (!list)
        return std::nullopt;
    return nlohmann::json(*list).dump();
}

// The reverse of ListToText: NULL comes back as nullopt, [] as an empty vector. Text that is not a
// JSON array of strings throws.
std::optional<std::vector<std::string>> TextToList(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return nlohmann::json::parse(*text).get<std::vector<std::string>>();
}

// Expects five neighbouring columns from `first` on: id, code, description, redirect URL, expiry.
// Stages passes 4 and CollectedPromoCodes passes 0, so a change to the column order of either
// query has to be matched here.
PromoCode ReadPromo(const Statement& row, int first)
{
    return PromoCode{row.Text(first), row.Text(first + 1), row.Text(first + 2), row.Text(first + 3), row.Text(first + 4)};
}

// Every connection: a write is on disk before it is acknowledged.
void Configure(Database& db)
{
    // SQLite keeps both settings per connection, not in the file, so each newly opened connection
    // needs them. Foreign keys cannot be switched inside a transaction, so this comes before one
    // is opened.
    db.Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
}

} // namespace

Store::Store(const std::string& databasePath, const Seed& seed) : _path(databasePath), _writer(databasePath)
{
    // Readers and the writer work side by side in WAL mode; the mode stays with the file.
    _writer.Execute("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
    Configure(_writer);
    // The tables must exist before the seed is loaded into them. Both steps use the writing
    // connection from this thread.
    CreateSchema();
    LoadSeed(seed);
    // The threads come last: from here on _writer belongs to WriteLoop, and other threads reach it
    // only through Write.
    _writerThread = std::thread([this] { WriteLoop(); });
    _checkpointThread = std::thread([this] { CheckpointLoop(); });
}

// WriteLoop returns only once its queue is empty, so writes queued before the stop are still
// committed and their callers answered. Both threads are joined before the members they use are
// destroyed.
Store::~Store()
{
    {
        // Set under the mutex, so that no loop can test the flag, find it false and then miss the
        // notification before it sleeps.
        std::lock_guard lock(_writesMutex);
        _stopping = true;
    }
    _writesQueued.notify_all();
    _checkpointsEnd.notify_all();
    _writerThread.join();
    _checkpointThread.join();
}

void Store::CheckpointLoop()
{
    Database db(_path);
    Configure(db);
    std::unique_lock lock(_writesMutex);
    // wait_for gives back the predicate: false after half a second without a stop, which runs a
    // checkpoint, and true on a stop, which ends the loop.
    while (!_checkpointsEnd.wait_for(lock, std::chrono::milliseconds(500), [this] { return _stopping; })) {
        // Write and WriteLoop take the same mutex, so holding it through the checkpoint would
        // stall them.
        lock.unlock();
        // Passive: it copies what no reader still needs and never blocks the writer.
        try {
            db.Execute("PRAGMA wal_checkpoint(PASSIVE);");
        } catch (const std::exception&) {
            // The next round tries again; the log only grows meanwhile.
        }
        lock.lock();
    }
}

// Existing tables are left as they are, so player rows survive a restart, and a column added here
// does not reach a file that already has the table. The INSERT OR IGNORE statements below rely on
// these primary keys to tell a first time from a repeat. Players' rows name stages without a
// foreign key, which lets LoadSeed delete and refill the catalogue under them.
void Store::CreateSchema()
{
    _writer.Execute(R"(
        CREATE TABLE IF NOT EXISTS users (
            id TEXT PRIMARY KEY, username TEXT NOT NULL, phone TEXT NOT NULL, coins INTEGER NOT NULL,
            lives INTEGER NOT NULL, life_lost_at TEXT, last_opened_level_id TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS levels (
            user_id TEXT NOT NULL REFERENCES users(id), level_id TEXT NOT NULL, attempts INTEGER NOT NULL,
            collected_coins INTEGER NOT NULL, coin_boxes TEXT, live_boxes TEXT, PRIMARY KEY (user_id, level_id));
        CREATE TABLE IF NOT EXISTS completed_stages (
            user_id TEXT NOT NULL REFERENCES users(id), stage_id TEXT NOT NULL, PRIMARY KEY (user_id, stage_id));
        CREATE TABLE IF NOT EXISTS collected_promocodes (
            user_id TEXT NOT NULL REFERENCES users(id), stage_id TEXT NOT NULL, collected_order INTEGER NOT NULL,
            PRIMARY KEY (user_id, stage_id));
        CREATE TABLE IF NOT EXISTS paid_coin_boxes (
            user_id TEXT NOT NULL REFERENCES users(id), level_id TEXT NOT NULL, box_id TEXT NOT NULL,
            PRIMARY KEY (user_id, level_id, box_id));
        CREATE TABLE IF NOT EXISTS stages (
            id TEXT PRIMARY KEY, position INTEGER NOT NULL, pass_percent REAL NOT NULL, reward_amount INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS promocodes (
            id TEXT PRIMARY KEY, stage_id TEXT NOT NULL UNIQUE, code TEXT NOT NULL, description TEXT NOT NULL,
            redirect_url TEXT NOT NULL, expires_at TEXT NOT NULL);
    )");
}

void Store::LoadSeed(const Seed& seed)
{
    Transaction transaction(_writer);
    // The catalogue follows the seed each start; players' own rows stay.
    _writer.Execute("DELETE FROM promocodes; DELETE FROM stages;");
    // The order of the seed becomes the order Stages returns: the first stage gets 0, the next 1.
    std::int64_t position = 0;
    for (const auto& stage : seed.stages) {
        _writer.Prepare("INSERT INTO stages (id, position, pass_percent, reward_amount) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, stage.id).Bind(2, position++).Bind(3, stage.passPercent).Bind(4, static_cast<std::int64_t>(stage.rewardAmount)).Run();
        _stageOrder.push_back(stage.id);
        if (const auto& promo = stage.promoCode) {
            _writer.Prepare("INSERT INTO promocodes (id, stage_id, code, description, redirect_url, expires_at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .Bind(1, promo->id).Bind(2, stage.id).Bind(3, promo->code).Bind(4, promo->description)
                .Bind(5, promo->redirectUrl).Bind(6, promo->expiresAt).Run();
            // The picture's path has no column; it lives only in this map.
            _promoImages[promo->id] = promo->image;
        }
    }
    // Levels are kept in memory only. One without coin boxes still gets an entry, so that
    // IsKnownLevel finds it.
    for (const auto& level : seed.levels)
        _coinBoxesByLevel[level.id] = level.coinBoxes;
    transaction.Commit();
}

bool Store::IsKnownLevel(const std::string& levelId) const { return _coinBoxesByLevel.contains(levelId); }

bool Store::IsKnownStage(const std::string& stageId) const
{
    return std::find(_stageOrder.begin(), _stageOrder.end(), stageId) != _stageOrder.end();
}

// Looks up the path only; whether the file exists is not checked here.
std::optional<std::filesystem::path> Store::PromoImage(const std::string& promoId) const
{
    const auto found = _promoImages.find(promoId);
    if (found == _promoImages.end())
        return std::nullopt;
    return found->second;
}

Store::Reader::~Reader()
{
    // A read may stop before its last row, as GetOrCreateProfile does after one Step, and an
    // unfinished SELECT would hold on to its old snapshot. The reset comes before the connection
    // goes back, since another thread may take it at once.
    _db->ResetCached();
    std::lock_guard lock(_store._readersMutex);
    _store._idleReaders.push_back(std::move(_db));
}

// Reader can be neither copied nor moved; it is built directly in the caller's variable, so each
// connection is given back exactly once.
Store::Reader Store::Read()
{
    {
        std::lock_guard lock(_readersMutex);
        if (!_idleReaders.empty()) {
            auto db = std::move(_idleReaders.back());
            _idleReaders.pop_back();
            return Reader(*this, std::move(db));
        }
    }
    // One more connection, kept for later reads: as many as reads ever ran at once.
    auto db = std::make_unique<Database>(_path);
    // Opened outside the lock, so other threads can take and return idle connections meanwhile.
    Configure(*db);
    return Reader(*this, std::move(db));
}

// The caller is blocked until its change has run, which is why the changes may capture locals by
// reference. A change must not call Write itself: the writer thread would wait for its own next
// batch.
void Store::Write(std::function<void(Database&)> change)
{
    std::future<void> done;
    {
        std::lock_guard lock(_writesMutex);
        _queuedWrites.push_back(PendingWrite{std::move(change), {}});
        // Taken under the lock, while the entry is surely still in the queue; WriteLoop may swap
        // it out as soon as the lock is free.
        done = _queuedWrites.back().done.get_future();
    }
    _writesQueued.notify_one();
    // Rethrows the exception of a failed change or commit.
    done.get();
}

// Changes run in queue order on one connection, so a later change in a batch sees what the earlier
// ones wrote. With three changes of which the second throws, the first and third are committed and
// only the second caller gets an exception.
void Store::WriteLoop()
{
    for (;;) {
        std::vector<PendingWrite> batch;
        {
            std::unique_lock lock(_writesMutex);
            _writesQueued.wait(lock, [this] { return _stopping || !_queuedWrites.empty(); });
            // Awake with nothing queued can only mean a stop.
            if (_queuedWrites.empty())
                return;
            // The swap empties the queue, and the lock is released before any database work, so
            // new writes gather for the next batch.
            batch.swap(_queuedWrites);
        }
        // Everything that queued while the last commit was flushed goes into this one.
        std::vector<std::exception_ptr> failures(batch.size());
        try {
            Transaction transaction(_writer);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                _writer.Execute("SAVEPOINT change");
                try {
                    batch[i].change(_writer);
                    // SQLite refuses to release a savepoint while a writing statement is
                    // unfinished, such as an INSERT with RETURNING that was not stepped to its
                    // end.
                    _writer.ResetCached();
                    _writer.Execute("RELEASE change");
                } catch (...) {
                    failures[i] = std::current_exception();
                    _writer.ResetCached();
                    // ROLLBACK TO undoes the change but leaves the savepoint open; without the
                    // RELEASE the next one would nest inside it.
                    _writer.Execute("ROLLBACK TO change; RELEASE change");
                }
            }
            transaction.Commit();
        } catch (...) {
            // When the transaction itself fails, none of the batch is stored, so every caller gets
            // this error, including those whose own change went through.
            std::fill(failures.begin(), failures.end(), std::current_exception());
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (failures[i])
                batch[i].done.set_exception(failures[i]);
            else
                batch[i].done.set_value();
        }
    }
}

// Does nothing for a user who exists. The other tables refer to users(id), so it has to run before
// a row of theirs is inserted.
void Store::EnsureUser(Database& db, const std::string& userId)
{
    db.Cached("INSERT OR IGNORE INTO users (id, username, phone, coins, lives, life_lost_at, last_opened_level_id) "
              "VALUES (?1, 'Игрок', '', 0, 3, NULL, '')")
        .Bind(1, userId).Run();
}

// With 2147483600 coins, a credit of 100 gives 2147483647. An unknown user matches no row and gets
// nothing, so callers run EnsureUser first.
void Store::Credit(Database& db, const std::string& userId, std::int64_t coins)
{
    db.Cached("UPDATE users SET coins = MIN(coins + ?2, 2147483647) WHERE id = ?1").Bind(1, userId).Bind(2, coins).Run();
}

void Store::PayCoinBoxes(Database& db, const std::string& userId, const std::string& levelId, const std::vector<std::string>& boxIds)
{
    // Throws for a level the seed does not have, which undoes the whole change.
    const auto& boxes = _coinBoxesByLevel.at(levelId);
    for (const auto& boxId : boxIds) {
        const auto box = boxes.find(boxId);
        if (box == boxes.end())
            continue;
        // RETURNING gives a row only when the insert added one. A box paid before, or listed twice
        // in one report, gives none and is not credited again.
        auto& paid = db.Cached("INSERT OR IGNORE INTO paid_coin_boxes (user_id, level_id, box_id) VALUES (?1, ?2, ?3) RETURNING 1");
        if (paid.Bind(1, userId).Bind(2, levelId).Bind(3, boxId).Step()) {
            paid.Run();
            Credit(db, userId, box->second);
        }
    }
}

Profile Store::GetOrCreateProfile(const std::string& userId)
{
    // Two rounds at most: read, create if absent, read again. The inner scope gives the read
    // connection back before Write blocks.
    for (int attempt = 0;; ++attempt) {
        {
            auto db = Read();
            auto& row = db->Cached("SELECT username, phone, coins, lives, life_lost_at, last_opened_level_id FROM users WHERE id = ?1");
            if (row.Bind(1, userId).Step())
                return Profile{userId, row.Text(0), row.Text(1), row.Integer(2), row.Integer(3), row.OptionalText(4), row.Text(5)};
        }
        if (attempt > 0)
            throw std::runtime_error("the new player's profile cannot be read back");
        // A player's first request: their profile is made once, then read like any other.
        Write([&](Database& db) { EnsureUser(db, userId); });
    }
}

// Replaces all three fields: an absent lifeLostAt clears the stored time and an absent level id
// becomes an empty string. Name, phone and coins are left alone.
void Store::UpdateProfile(const std::string& userId, const ProfileUpdate& update)
{
    Write([&](Database& db) {
        EnsureUser(db, userId);
        db.Cached("UPDATE users SET lives = ?2, life_lost_at = ?3, last_opened_level_id = ?4 WHERE id = ?1")
            .Bind(1, userId).Bind(2, update.lives).BindOptional(3, update.lifeLostAt)
            .Bind(4, update.lastOpenedLevelId.value_or("")).Run();
    });
}

std::vector<LevelState> Store::Levels(const std::string& userId)
{
    auto db = Read();
    std::vector<LevelState> levels;
    // An update keeps a row's rowid, so levels come in the order they were first stored, not last
    // played. A user without rows gets an empty list and is not created.
    auto& row = db->Cached("SELECT level_id, attempts, collected_coins, coin_boxes, live_boxes FROM levels WHERE user_id = ?1 ORDER BY rowid");
    row.Bind(1, userId);
    while (row.Step())
        levels.push_back({row.Text(0), row.Integer(1), row.Integer(2), TextToList(row.OptionalText(3)), TextToList(row.OptionalText(4))});
    return levels;
}

void Store::PutLevel(const std::string& userId, const LevelState& level)
{
    Write([&](Database& db) {
        EnsureUser(db, userId);
        // The game never sends its balance: the coins a player earns on a level are credited
        // here, as the level's best count grows. The best never goes down (the game sends its
        // best), so the same coins are never paid twice, however the counts come.
        auto& previous = db.Cached("SELECT collected_coins FROM levels WHERE user_id = ?1 AND level_id = ?2");
        previous.Bind(1, userId).Bind(2, level.levelId);
        // Read before the upsert below raises it; a level never stored counts from 0. With 30
        // stored, a report of 45 credits 15, and a later report of 40 credits nothing and leaves
        // 45.
        const std::int64_t before = previous.Step() ? previous.Integer(0) : 0;
        previous.Reset();
        if (level.collectedCoins > before)
            Credit(db, userId, level.collectedCoins - before);
        if (level.coinBoxes)
            PayCoinBoxes(db, userId, level.levelId, *level.coinBoxes);
        // Only the coin count keeps its maximum. Attempts and both box lists take the latest
        // report, and an absent list overwrites the stored one with NULL; what was paid is
        // remembered in paid_coin_boxes.
        db.Cached("INSERT INTO levels (user_id, level_id, attempts, collected_coins, coin_boxes, live_boxes) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (user_id, level_id) DO UPDATE SET "
                  "attempts = excluded.attempts, collected_coins = MAX(levels.collected_coins, excluded.collected_coins), "
                  "coin_boxes = excluded.coin_boxes, live_boxes = excluded.live_boxes")
            .Bind(1, userId).Bind(2, level.levelId).Bind(3, level.attempts).Bind(4, level.collectedCoins)
            .BindOptional(5, ListToText(level.coinBoxes)).BindOptional(6, ListToText(level.liveBoxes)).Run();
    });
}

std::vector<StageState> Store::Stages(const std::string& userId)
{
    auto db = Read();
    std::vector<StageState> stages;
    // The LEFT JOIN keeps stages without a promo code, whose p columns are then NULL; p.id decides
    // whether one is read. As stage_id is unique in promocodes, no stage appears twice.
    auto& row = db->Cached(
        "SELECT s.id, s.pass_percent, s.reward_amount, "
        "EXISTS (SELECT 1 FROM completed_stages c WHERE c.user_id = ?1 AND c.stage_id = s.id), "
        "p.id, p.code, p.description, p.redirect_url, p.expires_at "
        "FROM stages s LEFT JOIN promocodes p ON p.stage_id = s.id ORDER BY s.position");
    row.Bind(1, userId);
    while (row.Step()) {
        StageState stage{row.Text(0), row.Real(1), row.Integer(2), row.Integer(3) != 0, std::nullopt};
        if (row.OptionalText(4))
            stage.promoCode = ReadPromo(row, 4);
        stages.push_back(std::move(stage));
    }
    return stages;
}

// With 50 coins and a reward of 20, the first call returns 70 and a repeat returns 70 again. The
// stage must be a seeded one, as the reward comes from its row.
std::int64_t Store::CompleteStage(const std::string& userId, const std::string& stageId)
{
    std::int64_t coins = 0;
    Write([&](Database& db) {
        EnsureUser(db, userId);
        auto& inserted = db.Cached("INSERT OR IGNORE INTO completed_stages (user_id, stage_id) VALUES (?1, ?2) RETURNING 1");
        if (inserted.Bind(1, userId).Bind(2, stageId).Step()) {
            inserted.Run();
            auto& reward = db.Cached("SELECT reward_amount FROM stages WHERE id = ?1");
            reward.Bind(1, stageId).Step();
            const std::int64_t amount = reward.Integer(0);
            reward.Reset();
            Credit(db, userId, amount);
        }
        // Read within the same change, so the balance includes the credit just made.
        auto& balance = db.Cached("SELECT coins FROM users WHERE id = ?1");
        balance.Bind(1, userId).Step();
        coins = balance.Integer(0);
        balance.Reset();
    });
    return coins;
}

bool Store::CollectPromoCode(const std::string& userId, const std::string& stageId)
{
    bool collected = false;
    Write([&](Database& db) {
        // Checked before EnsureUser, so asking for a stage without a code creates no user. A code
        // collected earlier still gives true.
        auto& promo = db.Cached("SELECT 1 FROM promocodes WHERE stage_id = ?1");
        collected = promo.Bind(1, stageId).Step();
        promo.Reset();
        if (!collected)
            return;
        EnsureUser(db, userId);
        // The count of codes the user already has numbers the new one: 0, 1, 2. A repeat is
        // ignored and keeps its first place.
        db.Cached("INSERT OR IGNORE INTO collected_promocodes (user_id, stage_id, collected_order) "
                  "VALUES (?1, ?2, (SELECT COUNT(*) FROM collected_promocodes WHERE user_id = ?1))")
            .Bind(1, userId).Bind(2, stageId).Run();
    });
    return collected;
}

std::vector<PromoCode> Store::CollectedPromoCodes(const std::string& userId)
{
    auto db = Read();
    std::vector<PromoCode> codes;
    // Joined by stage, not by code id: after a new seed the player sees the stage's current code,
    // and a stage that lost its code drops out of the list while the player's row stays.
    auto& row = db->Cached("SELECT p.id, p.code, p.description, p.redirect_url, p.expires_at FROM collected_promocodes c "
                           "JOIN promocodes p ON p.stage_id = c.stage_id WHERE c.user_id = ?1 ORDER BY c.collected_order");
    row.Bind(1, userId);
    while (row.Step())
        codes.push_back(ReadPromo(row, 0));
    return codes;
}

} // namespace devserver
