/*
 * Two independent helpers for the server's start and its fault switches: one matches a request
 * path against a fault's path, the other reads the signing secret or makes a new one.
 */
#include "Options.h"

#include <filesystem>
#include <fstream>
#include <openssl/rand.h>
#include <stdexcept>
#include <sys/stat.h>

namespace devserver {
bool FaultPathMatches(const std::string& faultPath, const std::string& requestPath)
{
    if (faultPath.ends_with('*'))
        return requestPath.starts_with(std::string_view(faultPath).substr(0, faultPath.size() - 1));
    return faultPath == requestPath;
}

std::string LoadSecret(const std::string& file, bool createWhenMissing)
{
    if (std::ifstream stream(file); stream) {
        std::string secret;
        std::getline(stream, secret);
        if (secret.size() < 16)
            throw std::runtime_error("The secret in '" + file + "' is too short (at least 16 characters)");
        return secret;
    }
    std::error_code error;
    // A file found to exist but not readable is refused even with createWhenMissing, so a new
    // secret does not replace it.
    if (std::filesystem::exists(file, error) || !createWhenMissing)
        throw std::runtime_error("Cannot read the secret file '" + file + "'" + (createWhenMissing ? "" : " (--create makes a new one)"));
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("Cannot make a random secret");
    static constexpr char hex[] = "0123456789abcdef";
    std::string secret;
    for (unsigned char b : bytes) {
        secret += hex[b >> 4];
        secret += hex[b & 0xF];
    }
    const auto folder = std::filesystem::path(file).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    // Created readable by its owner alone, before the secret is written into it.
    const mode_t previous = umask(077);
    std::ofstream stream(file);
    // The umask belongs to the whole process, so it is put back as soon as the open has fixed the
    // new file's mode.
    umask(previous);
    if (!(stream << secret << '\n'))
        throw std::runtime_error("Cannot write the secret file '" + file + "'");
    return secret;
}

} // namespace devserver
