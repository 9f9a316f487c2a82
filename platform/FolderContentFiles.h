/*
 * Declares the disk-backed content source, whose only state is the root folder given at
 * construction, so its const methods cache nothing between calls.
 */
#pragma once

#include <filesystem>

#include "platform/devices/IContentFiles.h"

namespace platform {

// Content files in a folder of the file system.
class FolderContentFiles final : public IContentFiles {
public:
    explicit FolderContentFiles(std::filesystem::path root) : _root(std::move(root)) {}

    std::optional<std::string> Read(std::string_view file) const override;
    std::optional<std::uintmax_t> Size(std::string_view file) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::vector<std::string> ListTree(std::string_view folder) const override;
    std::filesystem::path Locate(std::string_view file) const override;

private:
    // A relative root is resolved against the process's working directory at each access.
    std::filesystem::path _root;
};

} // namespace platform
