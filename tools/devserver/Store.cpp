#include "Store.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace devserver {
namespace {

std::optional<std::string> ListToText(const std::optional<std::vector<std::string>>& list)
{
    if (!list)
        return std::nullopt;
    return nlohmann::json(*list).dump();
}

std::optional<std::vector<std::string>> TextToList(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return nlohmann::json::parse(*text).get<std::vector<std::string>>();
}

PromoCode ReadPromo(const Statement& row, int first)
{
    return PromoCode{row.Text(first), row.Text(first + 1), row.Text(first + 2), row.Text(first + 3), row.Text(first + 4)};
}

} // namespace

Store::Store(const std::string& databasePath, const Seed& seed) : _db(databasePath)
{
    CreateSchema();
    LoadSeed(seed);
}

void Store::CreateSchema()
{
    _db.Execute(R"(
        PRAGMA foreign_keys = ON;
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
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    // The catalogue follows the seed each start; players' own rows stay.
    _db.Execute("DELETE FROM promocodes; DELETE FROM stages;");
    std::int64_t position = 0;
    for (const auto& stage : seed.stages) {
        _db.Prepare("INSERT INTO stages (id, position, pass_percent, reward_amount) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, stage.id).Bind(2, position++).Bind(3, stage.passPercent).Bind(4, static_cast<std::int64_t>(stage.rewardAmount)).Run();
        _stageOrder.push_back(stage.id);
        if (const auto& promo = stage.promoCode) {
            _db.Prepare("INSERT INTO promocodes (id, stage_id, code, description, redirect_url, expires_at) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .Bind(1, promo->id).Bind(2, stage.id).Bind(3, promo->code).Bind(4, promo->description)
                .Bind(5, promo->redirectUrl).Bind(6, promo->expiresAt).Run();
            _promoImages[promo->id] = promo->image;
        }
    }
    for (const auto& level : seed.levels)
        _coinBoxesByLevel[level.id] = level.coinBoxes;
    transaction.Commit();
}

bool Store::IsKnownLevel(const std::string& levelId) const
{
    return _coinBoxesByLevel.contains(levelId);
}

bool Store::IsKnownStage(const std::string& stageId) const
{
    return std::find(_stageOrder.begin(), _stageOrder.end(), stageId) != _stageOrder.end();
}

std::optional<std::filesystem::path> Store::PromoImage(const std::string& promoId) const
{
    const auto found = _promoImages.find(promoId);
    if (found == _promoImages.end())
        return std::nullopt;
    return found->second;
}

void Store::EnsureUser(const std::string& userId)
{
    _db.Prepare("INSERT OR IGNORE INTO users (id, username, phone, coins, lives, life_lost_at, last_opened_level_id) "
                "VALUES (?1, 'Игрок', '', 0, 3, NULL, '')")
        .Bind(1, userId).Run();
}

void Store::Credit(const std::string& userId, std::int64_t coins)
{
    _db.Prepare("UPDATE users SET coins = MIN(coins + ?2, 2147483647) WHERE id = ?1").Bind(1, userId).Bind(2, coins).Run();
}

void Store::PayCoinBoxes(const std::string& userId, const std::string& levelId, const std::vector<std::string>& boxIds)
{
    const auto& boxes = _coinBoxesByLevel.at(levelId);
    for (const auto& boxId : boxIds) {
        const auto box = boxes.find(boxId);
        if (box == boxes.end())
            continue;
        auto paid = _db.Prepare("INSERT OR IGNORE INTO paid_coin_boxes (user_id, level_id, box_id) VALUES (?1, ?2, ?3) RETURNING 1");
        if (paid.Bind(1, userId).Bind(2, levelId).Bind(3, boxId).Step()) {
            paid.Run();
            Credit(userId, box->second);
        }
    }
}

Profile Store::GetOrCreateProfile(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    EnsureUser(userId);
    auto row = _db.Prepare("SELECT username, phone, coins, lives, life_lost_at, last_opened_level_id FROM users WHERE id = ?1");
    row.Bind(1, userId).Step();
    return Profile{userId, row.Text(0), row.Text(1), row.Integer(2), row.Integer(3), row.OptionalText(4), row.Text(5)};
}

void Store::UpdateProfile(const std::string& userId, const ProfileUpdate& update)
{
    std::lock_guard lock(_mutex);
    EnsureUser(userId);
    _db.Prepare("UPDATE users SET lives = ?2, life_lost_at = ?3, last_opened_level_id = ?4 WHERE id = ?1")
        .Bind(1, userId).Bind(2, update.lives).BindOptional(3, update.lifeLostAt)
        .Bind(4, update.lastOpenedLevelId.value_or("")).Run();
}

std::vector<LevelState> Store::Levels(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    std::vector<LevelState> levels;
    auto row = _db.Prepare("SELECT level_id, attempts, collected_coins, coin_boxes, live_boxes FROM levels "
                           "WHERE user_id = ?1 ORDER BY rowid");
    row.Bind(1, userId);
    while (row.Step())
        levels.push_back({row.Text(0), row.Integer(1), row.Integer(2), TextToList(row.OptionalText(3)), TextToList(row.OptionalText(4))});
    return levels;
}

void Store::PutLevel(const std::string& userId, const LevelState& level)
{
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    EnsureUser(userId);
    // The game never sends its balance: the coins a player earns on a level are credited here,
    // as the level's best count grows. The best never goes down (the game sends its best), so
    // the same coins are never paid twice, however the counts come.
    auto previous = _db.Prepare("SELECT collected_coins FROM levels WHERE user_id = ?1 AND level_id = ?2");
    previous.Bind(1, userId).Bind(2, level.levelId);
    const std::int64_t before = previous.Step() ? previous.Integer(0) : 0;
    if (level.collectedCoins > before)
        Credit(userId, level.collectedCoins - before);
    if (level.coinBoxes)
        PayCoinBoxes(userId, level.levelId, *level.coinBoxes);
    _db.Prepare("INSERT INTO levels (user_id, level_id, attempts, collected_coins, coin_boxes, live_boxes) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (user_id, level_id) DO UPDATE SET "
                "attempts = excluded.attempts, collected_coins = MAX(levels.collected_coins, excluded.collected_coins), "
                "coin_boxes = excluded.coin_boxes, live_boxes = excluded.live_boxes")
        .Bind(1, userId).Bind(2, level.levelId).Bind(3, level.attempts).Bind(4, level.collectedCoins)
        .BindOptional(5, ListToText(level.coinBoxes)).BindOptional(6, ListToText(level.liveBoxes)).Run();
    transaction.Commit();
}

std::vector<StageState> Store::Stages(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    std::vector<StageState> stages;
    auto row = _db.Prepare(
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

std::int64_t Store::CompleteStage(const std::string& userId, const std::string& stageId)
{
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    EnsureUser(userId);
    auto inserted = _db.Prepare("INSERT OR IGNORE INTO completed_stages (user_id, stage_id) VALUES (?1, ?2) RETURNING 1");
    inserted.Bind(1, userId).Bind(2, stageId);
    if (inserted.Step()) {
        inserted.Run();
        auto reward = _db.Prepare("SELECT reward_amount FROM stages WHERE id = ?1");
        reward.Bind(1, stageId).Step();
        Credit(userId, reward.Integer(0));
    }
    auto balance = _db.Prepare("SELECT coins FROM users WHERE id = ?1");
    balance.Bind(1, userId).Step();
    const std::int64_t coins = balance.Integer(0);
    transaction.Commit();
    return coins;
}

bool Store::CollectPromoCode(const std::string& userId, const std::string& stageId)
{
    std::lock_guard lock(_mutex);
    auto promo = _db.Prepare("SELECT 1 FROM promocodes WHERE stage_id = ?1");
    if (!promo.Bind(1, stageId).Step())
        return false;
    EnsureUser(userId);
    _db.Prepare("INSERT OR IGNORE INTO collected_promocodes (user_id, stage_id, collected_order) "
                "VALUES (?1, ?2, (SELECT COUNT(*) FROM collected_promocodes WHERE user_id = ?1))")
        .Bind(1, userId).Bind(2, stageId).Run();
    return true;
}

std::vector<PromoCode> Store::CollectedPromoCodes(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    std::vector<PromoCode> codes;
    auto row = _db.Prepare("SELECT p.id, p.code, p.description, p.redirect_url, p.expires_at FROM collected_promocodes c "
                           "JOIN promocodes p ON p.stage_id = c.stage_id WHERE c.user_id = ?1 ORDER BY c.collected_order");
    row.Bind(1, userId);
    while (row.Step())
        codes.push_back(ReadPromo(row, 0));
    return codes;
}

} // namespace devserver
