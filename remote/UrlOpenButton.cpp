#include "remote/UrlOpenButton.h"

#include "platform/Engine.h"

void UrlOpenButton::Subscribe()
{
    _click.Reset();
    _click = _button->OnClick().Subscribe([this] { OnButtonClick(); });
}

void UrlOpenButton::OnButtonClick()
{
    // The stamp is the local time's tick count; "?" is added even after an existing query.
    const std::string address =
        _needUniqueUrl ? _url + "?timestamp=" + std::to_string(GetEngine().Clock().Now().Ticks()) : _url;
    GetEngine().System().OpenUrl(address);
}
