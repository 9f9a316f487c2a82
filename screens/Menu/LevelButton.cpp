/*
 * Fills a level's button from its config and saved progress, and passes presses on as an event
 * carrying the level. Construct stores the level and sets the texts, colour and fade. The click
 * handler reads the stored level at the moment of the press, so a later Construct changes what the
 * event carries. Presses are passed on only between activation and deactivation.
 */
#include "screens/Menu/LevelButton.h"

#include <string>

#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

LevelButton::LevelButton(const Parts& parts)
    : _button(Panels::Reference(parts.Button, "The level button's button"))
    , _label(Panels::Reference(parts.Label, "The level button's number"))
    , _coinsCollected(Panels::Reference(parts.CoinsCollected, "The level button's coins"))
    , _attemptsUsed(Panels::Reference(parts.AttemptsUsed, "The level button's attempts"))
    , _statsCanvasGroup(Panels::Reference(parts.StatsCanvasGroup, "The level button's statistics group"))
    , _enabledAlpha(parts.EnabledAlpha)
    , _disabledAlpha(parts.DisabledAlpha)
    , _numberEnabledColor(parts.NumberEnabledColor)
    , _numberDisabledColor(parts.NumberDisabledColor)
{
}

void LevelButton::Construct(std::shared_ptr<Configs::LevelData> level, int orderNumber,
    const std::shared_ptr<Progress::LevelProgressData>& levelProgressData, bool isOpened)
{
    _level = std::move(level);
    if (auto* label = _label.Get()) {
        label->SetText(std::to_string(orderNumber));
        label->SetColor(isOpened ? _numberEnabledColor : _numberDisabledColor);
    }
    if (auto* button = _button.Get())
        button->SetInteractable(isOpened);
    if (auto* stats = _statsCanvasGroup.Get())
        stats->SetAlpha(isOpened ? _enabledAlpha : _disabledAlpha);

    // A value the entry does not hold shows as nothing.
    auto shown = [&](std::optional<std::int32_t> Progress::LevelProgressData::*field) {
        // The pointer to member lets one lambda read either field; with no progress entry at all
        // the text is empty too.
        return levelProgressData && (*levelProgressData.*field).has_value() ? std::to_string(*(*levelProgressData.*field)) : std::string();
    };
    // A map that cannot be read has been reported by its loader; it places no coins here.
    const std::int32_t placed = _level ? Main::Levels::LevelMapLoader::CoinsOnMap(GetEngine().Resources(), _level->Map).value_or(0) : 0;
    // A best of 3 with 5 coins placed reads "3/5", and a level with no record reads "/5". A null
    // level or an unreadable map gives 0 after the slash.
    if (auto* text = _coinsCollected.Get())
        text->SetText(shown(&Progress::LevelProgressData::MaxCollectedCoinsAmount) + "/" + std::to_string(placed));
    if (auto* text = _attemptsUsed.Get())
        text->SetText(shown(&Progress::LevelProgressData::Attempts));
}

void LevelButton::OnActivate()
{
    // Subscribed anew on each activation, since OnDeactivate drops the subscription.
    if (auto* button = _button.Get())
        _buttonClick = button->OnClick().Subscribe([this] { _onClick.Raise(_level); });
}

} // namespace Source::Scripts::Menu
