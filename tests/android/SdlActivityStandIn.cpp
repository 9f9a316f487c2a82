// The native methods of the test's stand-in for SDL's Android activity, doing what libSDL2's
// methods of the same names do on a phone: nativeRunMain opens the main library, finds its entry
// by name and runs it on the calling thread with the program name SDL gives ("app_process") and
// the activity's arguments; nativeSendQuit is what the activity's onDestroy sends.
#include <SDL.h>
#include <dlfcn.h>
#include <jni.h>
#include <string>
#include <vector>

namespace {

std::string Text(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result(chars ? chars : "");
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_plexa_morvane_game_SdlActivityStandIn_nativeRunMain(
    JNIEnv* env, jclass, jstring library, jstring function, jobject arguments)
{
    void* handle = dlopen(Text(env, library).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        return -10;
    using Main = int (*)(int, char**);
    auto main = reinterpret_cast<Main>(dlsym(handle, Text(env, function).c_str()));
    if (!main)
        return -11;
    std::vector<std::string> texts{"app_process"};
    auto array = static_cast<jobjectArray>(arguments);
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto argument = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        texts.push_back(Text(env, argument));
        env->DeleteLocalRef(argument);
    }
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const int status = main(static_cast<int>(texts.size()), argv.data());
    dlclose(handle);
    return status;
}

extern "C" JNIEXPORT void JNICALL Java_com_plexa_morvane_game_SdlActivityStandIn_nativeSendQuit(JNIEnv*, jclass)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event terminating{};
    terminating.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&terminating);
}
