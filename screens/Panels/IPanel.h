#pragma once

namespace Source::Scripts::Panels {

// What a panels hub keeps track of.
class IPanel {
public:
    virtual ~IPanel() = default;
};

} // namespace Source::Scripts::Panels
