/*
 * Lets a caller close a panel without knowing its concrete type.
 */
#pragma once

namespace Source::Scripts::Panels {

class ICloseablePanel {
public:
    virtual ~ICloseablePanel() = default;
    virtual void Close() = 0;
};

} // namespace Source::Scripts::Panels
