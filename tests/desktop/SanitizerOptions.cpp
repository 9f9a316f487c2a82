// SDL loads video and audio drivers at run time and unloads them when it shuts down, so what
// they keep shows up as leaks in modules that no longer exist and cannot be told apart from
// ours. The desktop suite leaves leak checking to the other suites, which cover the game's
// own code.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
