#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A file that could not be written or read; the message names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files of the application's own data folder. Main thread; each call is complete when it returns.
class Files {
public:
    // Replaces the file's content so that a crash or a failure at any point leaves either the
    // old content or the new, whole: the text goes to a temporary file in the same folder, is
    // flushed to the disk, renamed over the file, and the folder is flushed. Throws FileError
    // (the old file is then untouched and the temporary file removed).
    static void WriteAtomically(const std::filesystem::path& file, std::string_view content);

    // The whole file as bytes; nothing when it does not exist. Throws FileError when it cannot
    // be read or is larger than maxBytes (files from outside are never read unbounded).
    static std::optional<std::string> ReadAll(const std::filesystem::path& file, std::size_t maxBytes);

    // A file name made from text that may hold anything (a user id): kept as it is when it is
    // letters, digits, "-", "_" and "." only (and not "", "." or ".."), else every other byte
    // (dots too) is written as %XX, so that the name never leaves its folder nor names another
    // user's file. Names past 200 bytes end in a hash of the whole.
    static std::string SafeFileName(std::string_view name);
};

} // namespace platform
