/*
 * Reads and measures files through SDL streams, and answers folder listings from a sorted set of
 * paths held in memory. Reading and sizing open the file anew on each call and never consult the
 * set, so a file the index leaves out can still be read. The constructor fills the set, and the
 * listing methods only search it.
 */
#include "platform/sdl/SdlContentFiles.h"

#include <SDL.h>
#include <memory>

#include "platform/Log.h"

namespace platform::sdl {
namespace {

struct CloseStream {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, CloseStream>;

Stream Open(const std::filesystem::path& file)
{
    // The C library opens a folder of the file system as if it were a file; assets have none.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return nullptr;
    return Stream(SDL_RWFromFile(file.generic_string().c_str(), "rb"));
}

// Nothing means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadWhole(const std::filesystem::path& file)
{
    Stream stream = Open(file);
    if (!stream)
        return std::nullopt;
    std::string bytes;
    if (const Sint64 size = SDL_RWsize(stream.get()); size > 0)
        bytes.reserve(static_cast<std::size_t>(size));
    // Read to the end rather than to the size told: a stream may not know its size.
    char chunk[16384];
    for (;;) {
        const std::size_t read = SDL_RWread(stream.get(), chunk, 1, sizeof chunk);
        if (read == 0)
            break;
        bytes.append(chunk, read);
    }
    return bytes;
}

} // namespace

SdlContentFiles::SdlContentFiles(std::filesystem::path root, const std::string& indexFile) : _root(std::move(root))
{
    const auto index = ReadWhole(indexFile);
    if (!index) {
        Log::Error("The content index '" + indexFile + "' cannot be read: no content folder can be listed");
        return;
    }
    std::size_t start = 0;
    while (start < index->size()) {
        // The last line may lack its newline: it then runs to the end of the text, and start
        // passes the size, which ends the loop.
        std::size_t end = index->find('\n', start);
        if (end == std::string::npos)
            end = index->size();
        std::string line = index->substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            _index.insert(std::move(line));
        start = end + 1;
    }
}

std::filesystem::path SdlContentFiles::Locate(std::string_view file) const
{
    // Joining an empty path would leave a separator after the root.
    return file.empty() ? _root : _root / std::filesystem::path(file);
}

std::optional<std::string> SdlContentFiles::Read(std::string_view file) const { return ReadWhole(Locate(file)); }

std::optional<std::uintmax_t> SdlContentFiles::Size(std::string_view file) const
{
    Stream stream = Open(Locate(file));
    if (!stream)
        return std::nullopt;
    const Sint64 size = SDL_RWsize(stream.get());
    // A negative size means unknown; cast to unsigned it would become a huge number.
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uintmax_t>(size);
}

std::vector<std::string> SdlContentFiles::Below(std::string_view folder, bool wholeTree) const
{
    std::string prefix(folder);
    // The slash keeps "ui" from matching "ui2/a.png".
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    std::vector<std::string> names;
    // Sorting keeps paths with one prefix together, so the first mismatch ends the walk. For
    // "ui/", "ui/a.png" gives "a.png", while "ui/icons/b.png" gives "icons/b.png" only for the
    // whole tree.
    for (auto it = _index.lower_bound(prefix); it != _index.end() && it->starts_with(prefix); ++it)
        if (wholeTree || it->find('/', prefix.size()) == std::string::npos)
            names.push_back(it->substr(prefix.size()));
    return names;
}

std::vector<std::string> SdlContentFiles::List(std::string_view folder) const { return Below(folder, false); }

std::vector<std::string> SdlContentFiles::ListTree(std::string_view folder) const { return Below(folder, true); }

} // namespace platform::sdl
