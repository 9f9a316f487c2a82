/*
 * Converts the UTF-16 units of a Java string to standard UTF-8, joining surrogate pairs into one
 * character first. The string must not be null.
 */
#include "platform/jni/JavaString.h"

#include <cstdint>

namespace platform::jni {
namespace {

// Writes one code point in one to four bytes, the first marking the length and the others carrying
// six bits each: U+20AC becomes E2 82 AC.
void Append(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::string ToUtf8(JNIEnv* env, jstring text)
{
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    // The VM returns null when it cannot provide the characters; the result is then empty and
    // there is nothing to release.
    if (!units)
        return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const std::uint32_t unit = units[i];
        if (IsHigh(unit) && i + 1 < length && IsLow(units[i + 1])) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200,
            // or U+1F600. The extra increment skips the second half.
            Append(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            Append(out, IsHigh(unit) || IsLow(unit) ? 0xFFFD : unit);
        }
    }
    env->ReleaseStringChars(text, units);
    return out;
}

} // namespace platform::jni
