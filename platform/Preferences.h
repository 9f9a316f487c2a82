#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// Small per-device settings kept across runs: integers by name. Changes live in memory until
// Flush writes them all at once (the safe way: a failed flush leaves the previous file whole).
// Main thread only.
class Preferences {
public:
    // The store's file; it is read at the first access.
    explicit Preferences(std::filesystem::path file) : _file(std::move(file)) {}

    // A missing key reads 0.
    std::int32_t GetInt(const std::string& key);
    void SetInt(const std::string& key, std::int32_t value);
    bool HasKey(const std::string& key);
    // Writes every value to the file; false (and a logged error) when it could not.
    bool Flush();

    const std::filesystem::path& File() const { return _file; }

private:
    std::map<std::string, std::int32_t>& Values();

    std::filesystem::path _file;
    std::optional<std::map<std::string, std::int32_t>> _values;
};

} // namespace platform
