#pragma once

namespace morvane::host {

// SIGTERM and SIGINT (the system ending the host, Ctrl+C) end the host the way its window's
// close button does: the scene is left and the save gets its time. Installed once, for the
// process; a second signal while the host winds down is the default one again and ends it.
void CatchStopSignals();
bool StopSignalled();

} // namespace morvane::host
