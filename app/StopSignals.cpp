#include "app/StopSignals.h"

#include <csignal>

namespace morvane::host {
namespace {

// A signal handler may only set a flag of this kind; the frame loop reads it.
volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int signal)
{
    stopSignalled = 1;
    std::signal(signal, SIG_DFL);
}

} // namespace

void CatchStopSignals()
{
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
}

bool StopSignalled() { return stopSignalled != 0; }

} // namespace morvane::host
