/*
 * Lets popups of different data types be held and hidden through one pointer type.
 */
#pragma once

namespace Source::Scripts::Popups {

class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void Hide() = 0;
};

} // namespace Source::Scripts::Popups
