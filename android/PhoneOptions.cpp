/*
 * Pairs each known name in the argument vector with the option field it fills; names left out keep
 * their defaults, and a repeated name takes its last value.
 */
#include "android/PhoneOptions.h"

#include <stdexcept>
#include <string_view>

namespace morvane::android {

PhoneOptions ParsePhoneOptions(int argc, char** argv)
{
    PhoneOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        std::string* value = name == "--content" ? &options.contentDir
            : name == "--content-index"          ? &options.contentIndex
            : name == "--font"                   ? &options.fontFile
                                                 : nullptr;
        if (!value)
            throw std::invalid_argument("unknown argument '" + std::string(name) + "'");
        // This keeps argv[++i] below argc when a name comes last.
        if (i + 1 >= argc)
            throw std::invalid_argument(std::string(name) + " needs a value");
        *value = argv[++i];
    }
    return options;
}

} // namespace morvane::android
