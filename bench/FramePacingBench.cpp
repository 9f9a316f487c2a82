// The rate the frame pacer keeps on this machine's real clock and sleeps, against the rate asked:
// each frame does a little work, then waits for its deadline. Oversleeping (the scheduler wakes a
// sleeper late) must not pull the rate down.
//
//   frame_pacing [--rate N] [--seconds S] [--work-ms W]     (defaults: 60, 5, 2)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/engine/FramePacer.h"

int main(int argc, char** argv)
{
    int rate = 60;
    double seconds = 5;
    double workMilliseconds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--work-ms") == 0)
            workMilliseconds = std::atof(argv[i + 1]);
    }
    if (rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: frame_pacing [--rate N] [--seconds S] [--work-ms W]\n");
        return 2;
    }

    platform::FramePacer pacer;
    const long frames = static_cast<long>(seconds * rate);
    double counted = 0;
    double longest = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(workMilliseconds));
        const double frameSeconds = pacer.WaitForNextFrame(rate);
        counted += frameSeconds;
        longest = frame > 0 && frameSeconds > longest ? frameSeconds : longest;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("asked %d fps: %ld frames in %.3f s = %.2f fps; frames counted %.3f s; longest frame %.2f ms\n", rate, frames,
        elapsed, static_cast<double>(frames) / elapsed, counted, longest * 1000);
    return 0;
}
