#include "gameplay/Player/PlayerTemplate.h"

#include "gameplay/Player/Player.h"
#include "gameplay/Player/PlayerAppearance.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

namespace Source::Scripts::Main::Player {
namespace {

// The capsule is the character's body and legs; the pictures (160 x 220 pixels at 100 a metre,
// a fifth of the view's height) stand on the capsule's bottom, their big head and the swing of
// the arms above and around it, so what touches a hazard is always drawn.
constexpr platform::Vector2 CapsuleSize{0.6f, 1.2f};
constexpr float PictureHeight = 2.2f;
constexpr platform::Vector3 PictureOffset{0, PictureHeight / 2 - CapsuleSize.y / 2, 0};

platform::Animator& AddLook(platform::SceneObject& root, const char* name, const char* controller, bool shown)
{
    platform::SceneObject& child = root.CreateChild(name);
    child.SetLocalPosition(PictureOffset);
    child.AddComponent<platform::SpriteRenderer>().SetLayer(platform::SortingLayer::Character);
    auto& animator = child.AddComponent<platform::Animator>();
    animator.SetController(root.GetEngine().Resources().Load<platform::AnimatorController>(controller));
    child.SetActive(shown);
    return animator;
}

void Build(platform::SceneObject& root)
{
    auto& body = root.AddComponent<platform::Rigidbody2D>();
    body.SetFixedRotation(true);
    auto& capsule = root.AddComponent<platform::CapsuleCollider2D>();
    capsule.SetSize(CapsuleSize);
    capsule.SetLayer("Player");
    platform::Animator& defaultLook = AddLook(root, "Default", "Animations/Player-default", true);
    platform::Animator& doubleJumpLook = AddLook(root, "DoubleJump", "Animations/Player-double-jump", false);
    platform::Animator& magnetLook = AddLook(root, "Magnet", "Animations/Player-magnet", false);
    auto& appearance = root.AddComponent<PlayerAppearance>(&defaultLook, &doubleJumpLook, &magnetLook);
    root.AddComponent<Player>(appearance);
}

} // namespace

platform::Template PlayerTemplate::Make() { return platform::Template{"Player", Build}; }

} // namespace Source::Scripts::Main::Player
