#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace Morvane::Tests {

// Runs a test under the given time zone (a TZ value: "MSK-3", "Europe/Moscow"), and puts the
// process's own back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            _previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (_previous.empty())
            unsetenv("TZ");
        else
            setenv("TZ", _previous.c_str(), 1);
        tzset();
    }

private:
    std::string _previous;
};


} // namespace Morvane::Tests
