/*
 * Wires the popup's two buttons.
 */
#include "core/ErrorHandling/ErrorPopup.h"

#include "core/Other/Clipboard.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::ErrorHandling {

void ErrorPopup::OnCreate()
{
    // The label is read at the click, so the copy holds the text shown last.
    _copyClick = _copyButton->OnClick().Subscribe([this] { Other::Clipboard::Copy(GetEngine().System(), _message->Text()); });
    _okClick = _okButton->OnClick().Subscribe([this] { Owner().Destroy(); });
}

} // namespace Source::Scripts::ErrorHandling
