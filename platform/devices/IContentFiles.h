#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the game's content files are read from: a folder on a desktop, the application
// package's assets on a phone. Paths are relative to the content's root, with "/" between
// folders. Main thread only.
class IContentFiles {
public:
    virtual ~IContentFiles() = default;
    // The bytes of the file; nothing when there is no such file or it cannot be read.
    virtual std::optional<std::string> Read(std::string_view file) const = 0;
    // The file's size in bytes; nothing when there is no such file.
    virtual std::optional<std::uintmax_t> Size(std::string_view file) const = 0;
    // The names of the files directly in the folder (no folders), in no particular order.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    // The files in the folder and in every folder below it, named by their path below the folder
    // ("magnet/win-1.png"), in no particular order. Files that list no folders give the folder's
    // own files.
    virtual std::vector<std::string> ListTree(std::string_view folder) const { return List(folder); }
    // The name under which a decoder that opens files itself finds the file (SDL's decoders
    // open it through the same file access as Read). The empty path gives the root.
    virtual std::filesystem::path Locate(std::string_view file) const = 0;
};

} // namespace platform
