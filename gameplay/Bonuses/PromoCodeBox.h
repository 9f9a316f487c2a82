#pragma once

#include <memory>
#include <string>

#include "platform/Animator.h"
#include "platform/Handle.h"
#include "platform/Physics.h"
#include "progress/PromoCodeData.h"

namespace Source::Scripts::Main::Bonuses {

// The level's one promo code box: shown only in the level that holds a stage's code, which is
// handed to it when the level is built. It opens when anything touches it.
class PromoCodeBox : public platform::Component {
public:
    static inline const int OpenAnimationTrigger = platform::Animator::StringToHash("Open");

    PromoCodeBox(std::string id, platform::Animator* animator);

    // Set in the map; the game does not read it.
    std::string Id;
    std::shared_ptr<Menu::Data::PromoCodeData> PromoCode;

protected:
    void OnTriggerEnter(platform::Collider2D& other) override;

private:
    platform::Handle<platform::Animator> _animator;
};

} // namespace Source::Scripts::Main::Bonuses
