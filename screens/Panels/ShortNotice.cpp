/*
 * Show sets a deadline on the unscaled clock and turns the text on; OnFrame turns it off at the
 * first frame that reaches it.
 */
#include "screens/Panels/ShortNotice.h"

#include "platform/Engine.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

ShortNotice::ShortNotice(const Parts& parts) : _text(Reference(parts.Text, "The notice's text")), _seconds(parts.Seconds)
{
    parts.Text->SetActive(false);
}

void ShortNotice::Show()
{
    // Set anew on each call: with 1.5 seconds, shown at 10.0 and again at 11.0, the text goes at
    // 12.5.
    _hideAt = GetEngine().Time().UnscaledTime() + _seconds;
    if (platform::SceneObject* text = _text.Get())
        text->SetActive(true);
}

void ShortNotice::OnFrame()
{
    platform::SceneObject* text = _text.Get();
    if (text && text->IsActiveSelf() && GetEngine().Time().UnscaledTime() >= _hideAt)
        text->SetActive(false);
}

} // namespace Source::Scripts::Panels
