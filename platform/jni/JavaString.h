#pragma once

#include <jni.h>
#include <string>

namespace platform::jni {

// A Java string as UTF-8. JNI's own "UTF" functions give modified UTF-8, which writes a
// character beyond the first 65,536 as two three-byte halves and a NUL as two bytes; the game
// and its back end read standard UTF-8. An unpaired half becomes U+FFFD.
std::string ToUtf8(JNIEnv* env, jstring text);

} // namespace platform::jni
