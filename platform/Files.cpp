#include "platform/Files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Closes a file descriptor once, whatever path leaves the scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // The result of close itself: on some file systems a late write error shows only here.
    int Close() { return _fd >= 0 ? ::close(std::exchange(_fd, -1)) : 0; }

private:
    int _fd;
};

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what, int error)
{
    throw FileError("The file '" + file.string() + "' cannot be " + std::string(what) + ": " + std::strerror(error));
}

// One temporary name per file: a save cut off by a crash leaves at most one stray file beside
// the real one, and the next save reuses it.
std::string TemporaryNameFor(const std::filesystem::path& file) { return "." + file.filename().string() + ".tmp"; }

void WriteWhole(int fd, std::string_view content, const std::filesystem::path& file)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(file, "written", written < 0 ? errno : ENOSPC);
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool IsSafeNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// File systems take names of at most 255 bytes: a longer name keeps its start and ends in a
// hash of the whole (FNV-1a), so two long names still name two files.
std::string WithinNameLength(std::string name)
{
    constexpr std::size_t MaxName = 200;
    if (name.size() <= MaxName)
        return name;
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
    name.resize(MaxName - std::strlen(suffix));
    return name + suffix;
}

} // namespace

void Files::WriteAtomically(const std::filesystem::path& file, std::string_view content)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::filesystem::path temporary = folder / TemporaryNameFor(file);
    Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.IsOpen())
        Fail(file, "written", errno);
    try {
        WriteWhole(out.Get(), content, file);
        if (::fsync(out.Get()) != 0)
            Fail(file, "flushed", errno);
        if (out.Close() != 0)
            Fail(file, "written", errno);
        if (::rename(temporary.c_str(), file.c_str()) != 0)
            Fail(file, "replaced", errno);
    } catch (...) {
        out.Close();
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename is on the disk only once the folder is; the new content is in place either way.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen() && ::fsync(directory.Get()) != 0 && errno != EINVAL)
        Fail(folder, "flushed", errno);
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& file, std::size_t maxBytes)
{
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        Fail(file, "read", errno);
    }
    struct stat status {};
    if (::fstat(in.Get(), &status) != 0)
        Fail(file, "read", errno);
    if (!S_ISREG(status.st_mode))
        Fail(file, "read", EISDIR);
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(file, "read", errno);
        if (got == 0)
            return content;
        if (content.size() + static_cast<std::size_t>(got) > maxBytes)
            Fail(file, "read whole (it is larger than " + std::to_string(maxBytes) + " bytes)", EFBIG);
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string Files::SafeFileName(std::string_view name)
{
    bool safe = name != "." && name != ".." && !name.empty();
    for (char c : name)
        safe = safe && IsSafeNameCharacter(c);
    if (safe)
        return WithinNameLength(std::string(name));
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded = name.empty() ? "%" : "";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsSafeNameCharacter(c) && c != '.') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0x0F];
        }
    }
    return WithinNameLength(std::move(encoded));
}

} // namespace platform
