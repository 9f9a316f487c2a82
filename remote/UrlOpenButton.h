#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ui.h"

// Opens a web page, optionally made unique on every click by a time stamp.
class UrlOpenButton : public platform::Component {
public:
    UrlOpenButton(platform::Button& button, std::string url, bool needUniqueUrl)
        : _needUniqueUrl(needUniqueUrl), _button(&button), _url(std::move(url))
    {
    }

protected:
    void OnActivate() override { Subscribe(); }
    void OnDeactivate() override { _click.Reset(); }
    // Back from a pause, or with the focus again, exactly one subscription is in place.
    void OnAppPause(bool paused) override
    {
        if (!paused)
            Subscribe();
    }
    void OnAppFocus(bool focused) override
    {
        if (focused)
            Subscribe();
    }

private:
    void Subscribe();
    void OnButtonClick();

    bool _needUniqueUrl;
    platform::Button* _button;
    std::string _url;
    platform::Subscription _click;
};
