#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// Grows a text's box with the length of its text: 32 layout units per 50 characters, between a
// least and a greatest height.
class TextResizer final : public platform::Component {
public:
    TextResizer(platform::TextLabel& text, float minHeight, float maxHeight);

    // The box height for a text of that many characters.
    static float HeightFor(std::size_t characters, float minHeight, float maxHeight);

protected:
    void OnFrame() override;

private:
    platform::Handle<platform::TextLabel> _text;
    float _minHeight;
    float _maxHeight;
};

} // namespace Source::Scripts::Main::UI
