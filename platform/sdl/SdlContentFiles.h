#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "platform/devices/IContentFiles.h"

namespace platform::sdl {

// Content files read through SDL's file access, which on Android reads the application
// package's assets for a relative path (and the file system for an absolute one), the way SDL's
// picture, sound and font loaders open theirs. Assets cannot be listed through it, so folders
// are listed from an index made when the package is built (scripts/make-content-index).
class SdlContentFiles final : public IContentFiles {
public:
    // The content under the root ("content" in the package's assets); the index file is read
    // once, here, through the same file access. A missing index lists nothing and says so.
    SdlContentFiles(std::filesystem::path root, const std::string& indexFile);

    std::optional<std::string> Read(std::string_view file) const override;
    std::optional<std::uintmax_t> Size(std::string_view file) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::vector<std::string> ListTree(std::string_view folder) const override;
    std::filesystem::path Locate(std::string_view file) const override;

private:
    // The files directly in the folder, or in it and every folder below it.
    std::vector<std::string> Below(std::string_view folder, bool wholeTree) const;

    std::filesystem::path _root;
    std::set<std::string, std::less<>> _index;
};

} // namespace platform::sdl
