#include "platform/desktop/ProcessMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform::desktop {

void KeepLargeBlocksMapped()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // glibc's own starting threshold; setting it turns its raising off.
    constexpr int Threshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, Threshold);
#endif
}

} // namespace platform::desktop
