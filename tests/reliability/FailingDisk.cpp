// Put in front of the C library (LD_PRELOAD) to make one file operation fail the way a failing
// disk does, for files whose path holds MORVANE_FAIL_PATH:
//   MORVANE_FAIL=write        every write fails with EIO
//   MORVANE_FAIL=short-write  the first write stores half its bytes, the next fails with EIO
//   MORVANE_FAIL=enospc       writes fail with ENOSPC (a full disk)
//   MORVANE_FAIL=fsync        the flush to the disk fails with EIO
//   MORVANE_FAIL=rename       replacing the file fails with EIO
//   MORVANE_FAIL=kill-before-rename  the process is killed just before the file is replaced
//                                     (the device switched off between two writes)
// Every other call goes to the C library unchanged.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string>
#include <signal.h>
#include <unistd.h>

namespace {

const char* Fault()
{
    const char* fault = std::getenv("MORVANE_FAIL");
    return fault ? fault : "";
}

bool Is(const char* fault) { return std::strcmp(Fault(), fault) == 0; }

bool PathIsTargeted(const char* path)
{
    const char* target = std::getenv("MORVANE_FAIL_PATH");
    return path && target && *target && std::strstr(path, target);
}

// The file a descriptor is open on, as the kernel names it.
bool DescriptorIsTargeted(int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return PathIsTargeted(path);
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int shortWrites = 0;

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2 && DescriptorIsTargeted(fd)) {
        if (Is("write")) {
            errno = EIO;
            return -1;
        }
        if (Is("enospc")) {
            errno = ENOSPC;
            return -1;
        }
        if (Is("short-write")) {
            if (shortWrites++ == 0 && size > 1)
                return real(fd, data, size / 2);
            errno = EIO;
            return -1;
        }
    }
    return real(fd, data, size);
}

extern "C" int fsync(int fd)
{
    static const auto real = Next<int (*)(int)>("fsync");
    if (Is("fsync") && DescriptorIsTargeted(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    if (Is("rename") && PathIsTargeted(to)) {
        errno = EIO;
        return -1;
    }
    if (Is("kill-before-rename") && PathIsTargeted(to))
        raise(SIGKILL);
    return real(from, to);
}
