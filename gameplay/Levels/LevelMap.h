/*
 * Holds a built level's landmarks and pick-ups as handles and hands them out to the services of
 * the level. Single objects are resolved on each call and come back null once gone, while the
 * lists are filtered on each call into a fresh vector. The stored lists themselves change only
 * through the setters, which replace them whole.
 */
#pragma once

#include <vector>

#include "gameplay/Bonuses/CoinsBox.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/LivesBox.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Bonuses/PromoCodeBox.h"
#include "gameplay/Levels/EndLevelTrigger.h"
#include "gameplay/Pickups/Coin.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Levels {

// The root of a built level: where the character starts, the finish line, the promo code box
// and the level's pick-ups. The lists hand out what still exists, hidden pick-ups included.
class LevelMap : public platform::Component {
public:
    static constexpr std::string_view ContentTypeName = "LevelMap";

    // Raw pointers are enough here, since the constructor turns them into handles and does not
    // keep the struct. The single objects may be null.
    struct Parts {
        platform::SceneObject* PlayerSpawnPoint = nullptr;
        Services::EndLevelTrigger* EndLevelTrigger = nullptr;
        Bonuses::PromoCodeBox* PromoCodeBox = nullptr;
        std::vector<Coin*> Coins;
        std::vector<Bonuses::LivesBox*> LivesBoxes;
        std::vector<Bonuses::CoinsBox*> CoinsBoxes;
        std::vector<Bonuses::MagnetBonusView*> MagnetBonuses;
        std::vector<Bonuses::DoubleJumpBonusView*> DoubleJumpBonuses;
    };

    explicit LevelMap(const Parts& parts);

    // Where the character starts and is revived; null once gone.
    platform::SceneObject* PlayerSpawnPoint() const { return _playerSpawnPoint.Get(); }
    // Null when the map has no finish line or it has been destroyed, so look it up again instead
    // of keeping the pointer.
    Services::EndLevelTrigger* EndLevelTrigger() const { return _endLevelTrigger.Get(); }
    Bonuses::PromoCodeBox* PromoCodeBox() const { return _promoCodeBox.Get(); }

    // Returns a copy: adding to or removing from it does not change the map. To change the list,
    // pass the new one to SetCoins; the other lists work the same way.
    std::vector<platform::Handle<Coin>> Coins() const { return Existing(_coins); }
    void SetCoins(std::vector<platform::Handle<Coin>> coins) { _coins = std::move(coins); }
    std::vector<platform::Handle<Bonuses::LivesBox>> LivesBoxes() const { return Existing(_livesBoxes); }
    void SetLivesBoxes(std::vector<platform::Handle<Bonuses::LivesBox>> boxes) { _livesBoxes = std::move(boxes); }
    std::vector<platform::Handle<Bonuses::CoinsBox>> CoinsBoxes() const { return Existing(_coinsBoxes); }
    void SetCoinsBoxes(std::vector<platform::Handle<Bonuses::CoinsBox>> boxes) { _coinsBoxes = std::move(boxes); }
    std::vector<platform::Handle<Bonuses::MagnetBonusView>> MagnetBonuses() const { return Existing(_magnetBonuses); }
    void SetMagnetBonuses(std::vector<platform::Handle<Bonuses::MagnetBonusView>> bonuses) { _magnetBonuses = std::move(bonuses); }
    std::vector<platform::Handle<Bonuses::DoubleJumpBonusView>> DoubleJumpBonuses() const { return Existing(_doubleJumpBonuses); }
    void SetDoubleJumpBonuses(std::vector<platform::Handle<Bonuses::DoubleJumpBonusView>> bonuses)
    {
        _doubleJumpBonuses = std::move(bonuses);
    }

    // The end trigger's x minus the spawn point's x; 0 without either.
    float LevelLength() const;
    // Shows every bonus pick-up again, taken or not (a revive).
    void ResetBonuses();

private:
    // Leaves out entries whose object is gone, without removing them from the stored list: of 10
    // coins with 3 destroyed, 7 are returned in their old order. A hidden object still exists and
    // stays in. A handle can go stale after the call, so callers still check Get before use.
    template <class T>
    static std::vector<platform::Handle<T>> Existing(const std::vector<platform::Handle<T>>& entries)
    {
        std::vector<platform::Handle<T>> existing;
        existing.reserve(entries.size());
        for (const auto& entry : entries)
            if (entry.Exists())
                existing.push_back(entry);
        return existing;
    }

    // Handles, not pointers or owners: the map does not keep these objects alive.
    platform::Handle<platform::SceneObject> _playerSpawnPoint;
    platform::Handle<Services::EndLevelTrigger> _endLevelTrigger;
    platform::Handle<Bonuses::PromoCodeBox> _promoCodeBox;
    std::vector<platform::Handle<Coin>> _coins;
    std::vector<platform::Handle<Bonuses::LivesBox>> _livesBoxes;
    std::vector<platform::Handle<Bonuses::CoinsBox>> _coinsBoxes;
    // ResetBonuses walks this list and the next directly, not through Existing, and checks each
    // handle itself.
    std::vector<platform::Handle<Bonuses::MagnetBonusView>> _magnetBonuses;
    std::vector<platform::Handle<Bonuses::DoubleJumpBonusView>> _doubleJumpBonuses;
};

} // namespace Source::Scripts::Main::Levels
