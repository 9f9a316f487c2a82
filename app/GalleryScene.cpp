/*
 * Fills one scene with sample content in two passes: first sprites placed in world metres, then
 * widgets placed in canvas pixels. Both passes go through small helpers that create an object, add
 * one component and set it up, so the builders read as lists of paths and positions. Sprites come
 * from the resource store of the scene's engine. The sound service is handed through to the one
 * component that reacts to a click.
 */
#include "app/GalleryScene.h"

#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"

namespace morvane::host {
namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;
using platform::SortingLayer;

// Plays a sound effect when its button is clicked, while it is active.
class PlaysSound : public platform::Component {
public:
    PlaysSound(platform::Button& button, std::shared_ptr<Source::Scripts::Services::ISoundService> sound, Source::Scripts::Configs::SoundType type)
        : _button(&button), _sound(std::move(sound)), _type(type)
    {
    }

protected:
    void OnActivate() override
    {
        // The handler captures this, so it must not outlive the component. Holding the
        // subscription in _click and resetting it on deactivation limits the handler to the active
        // time.
        _click = _button->OnClick().Subscribe([this] { _sound->PlaySound(_type, false); });
    }
    void OnDeactivate() override { _click.Reset(); }

private:
    // A plain pointer, so the button must stay alive while this component is active.
    // BuildInterface puts both on the same object.
    platform::Button* _button;
    std::shared_ptr<Source::Scripts::Services::ISoundService> _sound;
    Source::Scripts::Configs::SoundType _type;
    platform::Subscription _click;
};

// The gallery's layout, in metres for the world and canvas pixels for the interface.
constexpr float GroundTop = -2.8f;

// The path doubles as the object's name, so repeated ground tiles and coins share one name. The
// returned reference lets the caller add an animator or change the scale.
SceneObject& Sprite(platform::Scene& scene, const std::string& path, platform::Vector2 at, SortingLayer layer, Color color = {})
{
    SceneObject& object = scene.CreateObject(path);
    object.SetPosition({at.x, at.y, 0});
    auto& renderer = object.AddComponent<platform::SpriteRenderer>();
    renderer.SetSprite(scene.GetEngine().Resources().LoadSprite(path));
    renderer.SetLayer(layer);
    renderer.SetColor(color);
    return object;
}

// Assembles the controller's JSON around the look's folder: "magnet" gives the frames
// Sprites/Player/magnet/run-0 to run-3. At 10 frames a second the four frames take 0.4 s. Idle
// leads to Run once IsRunning is set, and Run has no transition back.
std::shared_ptr<platform::AnimatorController> RunningController(platform::ResourceStore& store, const std::string& look)
{
    const std::string frames = "Sprites/Player/" + look + "/run-";
    // The raw string closes and reopens around each inserted value. The look goes in unescaped, so
    // it must not hold a quote or a backslash.
    auto json = platform::Json::Parse(R"({"parameters": [{"name": "IsRunning", "kind": "bool"}],
        "clips": [{"name": "run", "fps": 10, "frames": [")" + frames + R"(0", ")" + frames + R"(1", ")" + frames + R"(2", ")" + frames + R"(3"]},
                  {"name": "idle", "frames": ["Sprites/Player/)" + look + R"(/win-0"]}],
        "states": [{"name": "Idle", "clip": "idle", "transitions": [{"to": "Run", "when": [{"bool": "IsRunning"}]}]},
                   {"name": "Run", "clip": "run"}]})");
    return platform::AnimatorController::FromContent(*json, store);
}

// With a parent the new object becomes its child, otherwise it is created directly in the scene.
// Callers give bounds in canvas coordinates either way: a button's label repeats the button's own
// rectangle instead of starting at 0, 0.
template <class Widget>
Widget& Element(platform::Scene& scene, const char* name, Rect bounds, SceneObject* parent = nullptr)
{
    SceneObject& object = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    auto& widget = object.AddComponent<Widget>();
    widget.SetBounds(bounds);
    return widget;
}

platform::TextLabel& Label(platform::Scene& scene, const std::string& text, Rect bounds, float size, Color color, SceneObject* parent = nullptr)
{
    auto& label = Element<platform::TextLabel>(scene, "Label", bounds, parent);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

void BuildWorld(platform::Scene& scene)
{
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<platform::Camera>();
    Sprite(scene, "Sprites/Backgrounds/stage-1/start", {0, 0}, SortingLayer::Background);
    // Ten tiles, at x = -9, -7 and so on up to 9. These values and the step are exact in a float,
    // so the comparison with 9 does include the last tile.
    for (float x = -9; x <= 9; x += 2)
        Sprite(scene, "Sprites/Level/ground", {x, GroundTop - 0.5f}, SortingLayer::Level);

    // The three characters stand at x = -7.5, -6.4 and -5.3. Their y is -2.8 + 0.64 = -2.16; a
    // change of GroundTop moves them together with the ground, the boxes and the obstacle.
    float x = -7.5f;
    for (const char* look : {"default", "double-jump", "magnet"}) {
        SceneObject& character = Sprite(scene, std::string("Sprites/Player/") + look + "/run-0", {x, GroundTop + 0.64f}, SortingLayer::Character);
        auto& animator = character.AddComponent<platform::Animator>();
        animator.SetController(RunningController(scene.GetEngine().Resources(), look));
        // Set after the controller, which declares this parameter. Without it nothing would take
        // the animator from Idle to Run.
        animator.SetBool(platform::Animator::StringToHash("IsRunning"), true);
        x += 1.1f;
    }
    for (int i = 0; i < 5; ++i)
        Sprite(scene, "Sprites/Level/coin", {-3.5f + 0.6f * static_cast<float>(i), -1.2f}, SortingLayer::PickUps);
    Sprite(scene, "Sprites/Level/magnet", {-3, 0.4f}, SortingLayer::PickUps);
    Sprite(scene, "Sprites/Level/double-jump", {-2, 0.4f}, SortingLayer::PickUps);
    // Each box is shown closed with its open form 1 m to the right: closed at 0, 2.2 and 4.4, open
    // at 1, 3.2 and 5.4. The step must stay above 1 or a pair would reach into the next one, and
    // the row has to end before the obstacle at 7.5.
    float boxX = 0;
    for (const char* box : {"coins-box", "lives-box", "promo-box"}) {
        Sprite(scene, std::string("Sprites/Level/") + box + "-closed", {boxX, GroundTop + 0.48f}, SortingLayer::PickUps);
        Sprite(scene, std::string("Sprites/Level/") + box + "-open", {boxX + 1, GroundTop + 0.48f}, SortingLayer::PickUps);
        boxX += 2.2f;
    }
    Sprite(scene, "Sprites/Level/obstacle", {7.5f, GroundTop + 0.5f}, SortingLayer::Level);
    SceneObject& blackout = Sprite(scene, "Sprites/Effects/blackout", {7.5f, 2.5f}, SortingLayer::Effects, {1, 1, 1, 0.5f});
    blackout.SetLocalScale({3, 1.5f, 1});
}

void BuildInterface(platform::Scene& scene, std::shared_ptr<Source::Scripts::Services::ISoundService> sound)
{
    auto& store = scene.GetEngine().Resources();
    const Color white{1, 1, 1, 1};
    const Color ink{0.1f, 0.12f, 0.2f, 1};
    Label(scene, "Морвейн: галерея спрайтов и виджетов", {0, 20, 1920, 90}, 64, ink);

    // Rows start at y = 130, 210 and 290. Each is 64 high, so the step of 80 leaves 16 pixels
    // between them.
    float y = 130;
    for (auto [icon, text] : {std::pair{"lives", "Жизни: 3"}, std::pair{"attempts", "Попытки: 2"}, std::pair{"coins", "Монеты: 120"}}) {
        Element<platform::Image>(scene, "Icon", {40, y, 64, 64}).SetSprite(store.LoadSprite(std::string("Sprites/Interface/icon-") + icon));
        Label(scene, text, {120, y, 360, 64}, 44, ink).SetAlignment(platform::TextAlignment::Left);
        y += 80;
    }

    // The three looks of a button share one white colour, so its states differ by sprite alone.
    // The lambda refers to the local store and is used only while the interface is being built.
    auto look = [&](const char* name) { return platform::Button::Look{store.LoadSprite(std::string("Sprites/Interface/") + name), {1, 1, 1, 1}}; };
    auto& play = Element<platform::Button>(scene, "SoundButton", {1480, 140, 400, 120});
    play.SetLooks(look("button"), look("button-pressed"), look("button-disabled"));
    Label(scene, "Звук", {1480, 140, 400, 120}, 48, white, &play.Owner());
    play.Owner().AddComponent<PlaysSound>(play, sound, Source::Scripts::Configs::SoundType::StageReward);

    auto& locked = Element<platform::Button>(scene, "LockedButton", {1480, 290, 400, 120});
    locked.SetLooks(look("button"), look("button-pressed"), look("button-disabled"));
    // Nothing here turns this back on, so the button stays locked for as long as the gallery is
    // shown.
    locked.SetInteractable(false);
    Label(scene, "Закрыто", {1480, 290, 400, 120}, 48, white, &locked.Owner());

    Element<platform::Toggle>(scene, "Toggle", {1480, 440, 72, 72}).SetIsOn(true);
    Label(scene, "Режим разработчика", {1570, 440, 330, 72}, 32, ink).SetAlignment(platform::TextAlignment::Left);
    Element<platform::Slider>(scene, "StageProgress", {1480, 540, 400, 36}).SetValue(0.65f);

    // The panel and both labels are children of this object, which carries the group with the
    // alpha of 0.9, so a new part of the popup needs it as its parent too. The panel is created
    // before the labels that lie within its rectangle.
    SceneObject& popup = scene.CreateObject("Popup");
    popup.AddComponent<platform::CanvasGroup>().SetAlpha(0.9f);
    Element<platform::Image>(scene, "Panel", {600, 130, 720, 330}, &popup).SetSprite(store.LoadSprite("Sprites/Interface/panel"));
    Label(scene, "Промокод найден!", {600, 150, 720, 80}, 50, {0.18f, 0.5f, 0.93f, 1}, &popup);
    Label(scene, "MORVANE-CITY-10\nСкидка 10% на чайники Morvane", {620, 250, 680, 170}, 38, ink, &popup);
}

} // namespace

void BuildGallery(platform::Scene& scene, std::shared_ptr<Source::Scripts::Services::ISoundService> sound)
{
    BuildWorld(scene);
    // The last use of the pointer here, so it is moved on; the click component ends up holding its
    // own share of the service.
    BuildInterface(scene, std::move(sound));
}

} // namespace morvane::host
