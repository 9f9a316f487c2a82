#pragma once

#include "core/IService.h"
#include "platform/Event.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Services {

// The character's trigger contacts, relayed: the argument is the other collider.
class ITriggerService : public virtual Infrastructure::IService {
public:
    virtual platform::Event<platform::Collider2D&>& TriggerEntered() = 0;
};

} // namespace Source::Scripts::Main::Services
