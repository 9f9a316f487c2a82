#pragma once

namespace Source::Scripts::Main::Bonuses {

// An active bonus. A new object is made for every activation; its type is its kind.
class IBonus {
public:
    virtual ~IBonus() = default;
};

} // namespace Source::Scripts::Main::Bonuses
