/*
 * Serves content by turning each name into a path under one root folder and asking the file system
 * afresh on every call. Reading and sizing return nothing unless the path is a regular file; the
 * listings return names in whatever order the file system gives.
 */
#include "platform/FolderContentFiles.h"

#include <fstream>
#include <sstream>

namespace platform {

std::filesystem::path FolderContentFiles::Locate(std::string_view file) const
{
    // Joining an empty name would add a trailing separator, so the root is returned as it stands.
    return file.empty() ? _root : _root / std::filesystem::path(file);
}

std::optional<std::string> FolderContentFiles::Read(std::string_view file) const
{
    std::error_code error;
    const std::filesystem::path path = Locate(file);
    // On Linux a stream can open a folder, hence the type check first.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::optional<std::uintmax_t> FolderContentFiles::Size(std::string_view file) const
{
    std::error_code error;
    const std::filesystem::path path = Locate(file);
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

std::vector<std::string> FolderContentFiles::List(std::string_view folder) const
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(Locate(folder), error))
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> FolderContentFiles::ListTree(std::string_view folder) const
{
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path top = Locate(folder);
    // An error while advancing ends the walk, keeping the names found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(top, error); !error && it != std::filesystem::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error))
            names.push_back(it->path().lexically_relative(top).generic_string());
    return names;
}

} // namespace platform
