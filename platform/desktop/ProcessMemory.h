#pragma once

namespace platform::desktop {

// Decoded pictures are blocks of a few megabytes that come and go with the scenes. Once glibc's
// allocator has seen such a block freed it raises its mapping threshold and serves the next ones
// from its heaps, where a freed block stays resident: the process's peak grows by whatever the
// heaps keep. Fixing the threshold keeps every large block in a mapping of its own, returned to
// the system as the picture is let go. Call it once, first thing; elsewhere it does nothing.
void KeepLargeBlocksMapped();

} // namespace platform::desktop
