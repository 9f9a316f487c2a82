#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <openssl/rand.h>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace devserver {
namespace {

class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) : _args(args) {}

    template <class Handle>
    void ForEach(Handle handle)
    {
        for (_at = 0; _at < _args.size(); ++_at)
            if (!handle(_args[_at]))
                throw std::invalid_argument("unknown option '" + _args[_at] + "'");
    }

    std::string Value()
    {
        if (_at + 1 >= _args.size())
            throw std::invalid_argument("option '" + _args[_at] + "' needs a value");
        return _args[++_at];
    }

    int Number()
    {
        const std::string option = _args[_at];
        const std::string text = Value();
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || value < 0)
            throw std::invalid_argument("option '" + option + "' needs a whole number, not '" + text + "'");
        return value;
    }

    int Port()
    {
        const std::string option = _args[_at];
        const std::string text = Value();
        int port = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
        if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
            throw std::invalid_argument("option '" + option + "' needs a port number from 0 to 65535, not '" + text + "'");
        return port;
    }

private:
    const std::vector<std::string>& _args;
    std::size_t _at = 0;
};

void Require(const std::string& value, const char* option)
{
    if (value.empty())
        throw std::invalid_argument(std::string("option ") + option + " is required");
}

// PATH=NUMBER of a fault switch, the number a whole one within the range.
std::pair<std::string, int> PathAndNumber(const std::string& option, const std::string& fault, const char* number, int least, int most)
{
    const auto equals = fault.rfind('=');
    const std::string digits = equals == std::string::npos ? std::string() : fault.substr(equals + 1);
    const bool whole = !digits.empty() && digits.size() <= 9
        && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    const int value = whole ? std::stoi(digits) : -1;
    if (equals == std::string::npos || equals == 0 || !whole || value < least || value > most)
        throw std::invalid_argument(option + " takes PATH=" + number + " (" + std::to_string(least) + " to " + std::to_string(most) + "), not '"
            + fault + "'");
    return {fault.substr(0, equals), value};
}

} // namespace

bool FaultPathMatches(const std::string& faultPath, const std::string& requestPath)
{
    if (faultPath.ends_with('*'))
        return requestPath.starts_with(std::string_view(faultPath).substr(0, faultPath.size() - 1));
    return faultPath == requestPath;
}

ServeOptions ParseServeOptions(const std::vector<std::string>& args, const std::string& defaultSeed)
{
    ServeOptions options;
    options.seedFile = defaultSeed;
    Arguments arguments(args);
    arguments.ForEach([&](const std::string& option) {
        if (option == "--host")
            options.host = arguments.Value();
        else if (option == "--port")
            options.port = arguments.Port();
        else if (option == "--db")
            options.databasePath = arguments.Value();
        else if (option == "--secret-file")
            options.secretFile = arguments.Value();
        else if (option == "--seed")
            options.seedFile = arguments.Value();
        else if (option == "--tls-cert")
            options.tlsCertificate = arguments.Value();
        else if (option == "--tls-key")
            options.tlsKey = arguments.Value();
        else if (option == "--public-url")
            options.publicUrl = arguments.Value();
        else if (option == "--max-body-bytes")
            options.maxBodyBytes = static_cast<std::size_t>(arguments.Number());
        else if (option == "--fault-status") {
            const auto [path, status] = PathAndNumber(option, arguments.Value(), "STATUS", 100, 599);
            options.faults.statusByPath[path] = status;
        } else if (option == "--fault-delay-ms")
            options.faults.delayMilliseconds = arguments.Number();
        else if (option == "--fault-slow") {
            const auto [path, milliseconds] = PathAndNumber(option, arguments.Value(), "MILLISECONDS", 0, 9'999'999);
            options.faults.delayByPath[path] = milliseconds;
        }
        else if (option == "--fault-close-early")
            options.faults.closeEarlyPaths.insert(arguments.Value());
        else if (option == "--fault-garbage")
            options.faults.garbagePaths.insert(arguments.Value());
        else if (option == "--fault-redirect") {
            // PATH=BASE
            const std::string fault = arguments.Value();
            const auto equals = fault.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == fault.size())
                throw std::invalid_argument("--fault-redirect takes PATH=BASE, not '" + fault + "'");
            options.faults.redirectByPath[fault.substr(0, equals)] = fault.substr(equals + 1);
        } else
            return false;
        return true;
    });
    Require(options.databasePath, "--db");
    Require(options.secretFile, "--secret-file");
    if (options.tlsCertificate.empty() != options.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return options;
}

TokenOptions ParseTokenOptions(const std::vector<std::string>& args)
{
    TokenOptions options;
    Arguments arguments(args);
    arguments.ForEach([&](const std::string& option) {
        if (option == "--user")
            options.userId = arguments.Value();
        else if (option == "--secret-file")
            options.secretFile = arguments.Value();
        else if (option == "--expires-in")
            options.expiresInSeconds = arguments.Number();
        else if (option == "--name")
            options.name = arguments.Value();
        else if (option == "--phone")
            options.phone = arguments.Value();
        else
            return false;
        return true;
    });
    Require(options.userId, "--user");
    Require(options.secretFile, "--secret-file");
    return options;
}

std::string LoadOrCreateSecret(const std::string& file)
{
    if (std::ifstream stream(file); stream) {
        std::string secret;
        std::getline(stream, secret);
        if (secret.size() < 16)
            throw std::runtime_error("The secret in '" + file + "' is too short (at least 16 characters)");
        return secret;
    }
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
    umask(previous);
    if (!(stream << secret << '\n'))
        throw std::runtime_error("Cannot write the secret file '" + file + "'");
    return secret;
}

} // namespace devserver
