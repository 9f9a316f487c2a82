#pragma once

#include "platform/Component.h"

namespace Source::Scripts::Main {

// Marks an object of a level map whose touch costs an attempt.
class Obstacle : public platform::Component {
public:
    static constexpr std::string_view ContentTypeName = "Obstacle";
};

} // namespace Source::Scripts::Main
