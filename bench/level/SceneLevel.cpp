/*
 * Plays one content level headless by replaying taps found beforehand. WinningTaps searches a
 * model of the level for them; the constructor takes such a list, builds the scene and lets it
 * settle; after that the caller alternates TapWhenDue and Frame. Taps are timed in frames in which
 * the character moved, so the last frame's movement is counted before the next tap is chosen.
 */
#include "level/SceneLevel.h"

#include <stdexcept>

#include "core/Configs/PlayerData.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Physics.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "tools/levels/TapSearch.h"

namespace Morvane::Bench {

std::vector<int> SceneLevel::WinningTaps(const std::string& levelId)
{
    platform::ResourceStore content(MORVANE_CONTENT_DIR);
    std::string error;
    const auto map = Source::Scripts::Main::Levels::LevelMapLoader::Load(content, "Levels/" + levelId, &error);
    const auto tuning = content.Load<Source::Scripts::Configs::PlayerData>("Configs/PlayerData");
    if (!map || !tuning)
        throw std::runtime_error("the level " + levelId + " or the player's tuning cannot be read: " + error);
    const Levels::RunnerModel model(Levels::RunnerModel::Course::From(*map), Levels::RunnerModel::Tuning::From(*tuning, -9.81f));
    const Levels::TapSearch::Result search = Levels::TapSearch(model).Run();
    if (!search.winnable)
        throw std::runtime_error("no taps win the level " + levelId + ": " + search.stoppedBy);
    std::vector<int> taps;
    for (const Levels::TapSearch::Tap& tap : search.taps)
        taps.push_back(tap.chosen);
    return taps;
}

SceneLevel::SceneLevel(const std::string& levelId, std::vector<int> taps)
    : _engine(platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR))
    , _taps(std::move(taps))
{
    _engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    _run = std::make_unique<Tests::LevelRun>(_engine, _data.Path(), std::make_shared<platform::headless::ManualClock>());
    _run->Start();
    _run->OpenLevel(Tests::LevelRun::HandOver(levelId));
    // Built, and its backdrops decoded off the main thread, before the first timed frame.
    for (int frame = 0; frame < 1200 && !(_run->Boot() && _run->Boot()->IsReadyToRun()); ++frame)
        Frame();
    // The wait above gives up after 1200 frames, 20 seconds of game time, so a scene without a
    // player ends here and not in the dereference below.
    if (!_run->Player())
        throw std::runtime_error("the level scene of " + levelId + " was not built");
    // One more second of game time passes before the start position is taken and the tally
    // subscribes, so the tally counts nothing from it.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    // Found once: a search of the scene in every frame would be timed with the game's frame.
    platform::SceneObject& character = _run->Player()->Owner();
    _character = character.GetHandle();
    _characterX = character.Position().x;

    _tally = std::make_unique<RunTally>();
    _popup = _run->Find("LevelScreens/Popups/PromoCodeInfoPopup");
    _closePopup = _run->Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton");
}

void SceneLevel::CountOwnFrame()
{
    const platform::SceneObject* character = _character.Get();
    if (!character)
        return;
    const float x = character->Position().x;
    // The comparison is exact: while the character stands still, x stays equal and the frame is
    // not the run's own.
    if (!RunEnded() && x != _characterX)
        ++_ownFrames;
    _characterX = x;
}

void SceneLevel::TapWhenDue(int frame)
{
    if (frame != 0)
        CountOwnFrame();
    // The popup goes first, and a tap due in the same call is not used up: _nextTap stays, and
    // _ownFrames stands still while the character does. The taps must ascend, since each is
    // matched by equality: with {30, 75} the first falls due at _ownFrames 30, then the second
    // waits for 75.
    if (_popup && _closePopup && _popup->IsActiveSelf())
        _backend.Tap(_closePopup->Bounds().Center());
    else if (frame == 0 || (_nextTap < _taps.size() && _taps[_nextTap] == _ownFrames && !RunEnded())) {
        if (frame != 0)
            ++_nextTap;
        _backend.Tap({960, 600});
    }
}

// Members are destroyed in reverse order of declaration, so the tally and the run go before the
// engine they were built on.
SceneLevel::~SceneLevel() = default;

// The character must still exist and carry a Rigidbody2D.
platform::Vector2 SceneLevel::CharacterVelocity() const
{
    return _character.Get()->GetComponent<platform::Rigidbody2D>()->Velocity();
}

platform::Vector2 SceneLevel::CharacterPosition() const { return _character.Get()->Position().XY(); }

} // namespace Morvane::Bench
