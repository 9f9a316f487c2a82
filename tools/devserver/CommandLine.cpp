/*
 * Turns the program's arguments into the options of the serve or the token command, or into an
 * exit code. CLI11 writes values straight into the option structs while it parses, so those
 * structs must outlive the parse. Fault switches of the PATH=VALUE kind are kept as plain text at
 * first and split once parsing has succeeded. Refusals from CLI11, from the range checks and from
 * that later split are all CLI::ParseError exceptions, so a single catch block handles them.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>
#include <stdexcept>

#include "morvane/BuildSettings.h"

namespace devserver {
namespace {

// PATH=NUMBER of a fault switch, the number a whole one within the range.
std::pair<std::string, int> PathAndNumber(const std::string& option, const std::string& fault, const char* number, int least, int most)
{
    // The last equals sign splits the text, so a path may hold one itself: "/a=b=503" gives the
    // path "/a=b" and the number 503.
    const auto equals = fault.rfind('=');
    const std::string digits = equals == std::string::npos ? std::string() : fault.substr(equals + 1);
    // At most nine digits keep the number below 1,000,000,000, which fits an int, so std::stoi
    // cannot throw out of range. Signs and spaces are not digits and make the text fail, as does
    // an empty number.
    const bool whole = !digits.empty() && digits.size() <= 9
        && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    const int value = whole ? std::stoi(digits) : -1;
    if (equals == std::string::npos || equals == 0 || !whole || value < least || value > most)
        throw CLI::ValidationError(option, "takes PATH=" + std::string(number) + " (" + std::to_string(least) + " to "
                + std::to_string(most) + "), not '" + fault + "'");
    return {fault.substr(0, equals), value};
}

// A whole number from least to most, named in the refusal.
CLI::Validator WholeNumber(long long least, long long most, const std::string& what)
{
    // The limits and the name are captured by value because CLI11 runs the check later, during the
    // parse, when this call has returned. An empty answer accepts the text; a non-empty one is the
    // reason for the refusal.
    return CLI::Validator(
        [least, most, what](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // std::from_chars stops at the first character that does not fit, so it must have
            // reached the end of the text: "80x" reads as 80 but is refused. An empty text or a
            // number too large for long long sets the error instead.
            if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
                return "needs " + what + " from " + std::to_string(least) + " to " + std::to_string(most) + ", not '" + text + "'";
            return {};
        },
        std::to_string(least) + ".." + std::to_string(most));
}

// The PATH=VALUE texts as they were typed, held until the parse is over and ApplyFaults splits
// them.
struct FaultArguments {
    std::vector<std::string> status;
    std::vector<std::string> slow;
    std::vector<std::string> redirect;
};

void AddServeOptions(CLI::App& serve, ServeOptions& options, FaultArguments& faults)
{
    serve.add_option("--host", options.host, "the address to listen on")->capture_default_str();
    serve.add_option("--port", options.port, "the port, 0 picks a free one")->check(WholeNumber(0, 65535, "a port number"))->capture_default_str();
    serve.add_option("--db", options.databasePath, "the SQLite database file")->required();
    serve.add_option("--secret-file", options.secretFile, "the token signing secret; a missing file is made with a new one")->required();
    serve.add_option("--seed", options.seedFile, "the stages, levels and promo codes")->capture_default_str();
    auto* certificate = serve.add_option("--tls-cert", options.tlsCertificate, "serve https with this certificate (PEM)");
    auto* key = serve.add_option("--tls-key", options.tlsKey, "and this key (PEM)");
    // Each option needs the other, so a certificate without a key, or a key without a certificate,
    // is a usage error; giving neither is accepted.
    certificate->needs(key);
    key->needs(certificate);
    serve.add_option("--public-url", options.publicUrl, "the base of the promo picture addresses");
    serve.add_option("--max-body-bytes", options.maxBodyBytes, "the largest request body")
        ->check(WholeNumber(0, 1 << 30, "a byte count"))->capture_default_str();
    serve.add_option("--max-connections", options.maxConnections, "open connections in all")
        ->check(WholeNumber(1, 100000, "a count"))->capture_default_str();
    serve.add_option("--max-connections-per-address", options.maxConnectionsPerAddress, "open connections of one client address")
        ->check(WholeNumber(1, 100000, "a count"))->capture_default_str();
    serve.add_flag("--quiet", options.quiet, "no request log on standard error");

    auto* group = serve.add_option_group("Fault switches", "for tests; a PATH ending in * stands for every path it begins");
    group->add_option("--fault-status", faults.status, "PATH=STATUS: answers the path with the status")->type_name("PATH=STATUS");
    group->add_option("--fault-delay-ms", options.faults.delayMilliseconds, "waits N milliseconds before every answer")
        ->check(WholeNumber(0, 9'999'999, "milliseconds"));
    group->add_option("--fault-slow", faults.slow, "PATH=MS: waits MS milliseconds more before answering the path")->type_name("PATH=MS");
    group->add_option("--fault-close-early", options.faults.closeEarlyPaths, "drops the connection in the middle of the answer")
        ->type_name("PATH");
    group->add_option("--fault-garbage", options.faults.garbagePaths, "answers GETs of the path with 200 and a body that is not JSON")
        ->type_name("PATH");
    group->add_option("--fault-redirect", faults.redirect, "PATH=BASE: answers with a 307 to BASE followed by the request's path")
        ->type_name("PATH=BASE");
}

// Runs after the parse but inside the same try block, since its refusals are CLI exceptions too. A
// path given twice for one switch keeps the later value.
void ApplyFaults(const FaultArguments& given, Faults& faults)
{
    for (const auto& fault : given.status) {
        const auto [path, status] = PathAndNumber("--fault-status", fault, "STATUS", 100, 599);
        faults.statusByPath[path] = status;
    }
    for (const auto& fault : given.slow) {
        const auto [path, milliseconds] = PathAndNumber("--fault-slow", fault, "MILLISECONDS", 0, 9'999'999);
        faults.delayByPath[path] = milliseconds;
    }
    for (const auto& fault : given.redirect) {
        // Here the first equals sign splits, since the base may hold more of them: "/x=base?a=b"
        // gives the path "/x" and the base "base?a=b". Neither side may be empty.
        const auto equals = fault.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == fault.size())
            throw CLI::ValidationError("--fault-redirect", "takes PATH=BASE, not '" + fault + "'");
        faults.redirectByPath[fault.substr(0, equals)] = fault.substr(equals + 1);
    }
}

void AddTokenOptions(CLI::App& token, TokenOptions& options)
{
    token.add_option("--user", options.userId, "the player's id")->required();
    token.add_option("--secret-file", options.secretFile, "the server's secret")->required();
    // The long long factor keeps the product, 3,153,600,000 seconds for 100 years of 365 days,
    // from overflowing a 32-bit int.
    token.add_option("--expires-in", options.expiresInSeconds, "seconds until the token expires")
        ->check(WholeNumber(0, 100LL * 365 * 24 * 3600, "seconds"));
    token.add_flag("--create", options.createSecret, "make the secret file with a new secret when it is missing");
    token.add_option("--name", options.name, "the player's name");
    token.add_option("--phone", options.phone, "the player's phone");
}

} // namespace

Command ParseCommandLine(int argc, const char* const* argv, const std::string& defaultSeed, std::ostream& out, std::ostream& err)
{
    CLI::App app("The game's reference back end.", "devserver");
    app.set_version_flag("--version", std::string("devserver ") + morvane::build::Version);
    app.require_subcommand(1);

    ServeOptions serveOptions;
    // Set before the options are added, because capture_default_str copies the current value for
    // the help text at that moment.
    serveOptions.seedFile = defaultSeed;
    FaultArguments faults;
    CLI::App* serve = app.add_subcommand("serve", "Serves the game's REST API with its data in the SQLite file.");
    AddServeOptions(*serve, serveOptions, faults);

    TokenOptions tokenOptions;
    CLI::App* token = app.add_subcommand("token", "Prints a bearer token for the user, signed with the server's secret.");
    AddTokenOptions(*token, tokenOptions);

    try {
        app.parse(argc, argv);
        if (serve->parsed()) {
            ApplyFaults(faults, serveOptions.faults);
            return ServeCommand{std::move(serveOptions)};
        }
        return TokenCommand{std::move(tokenOptions)};
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            // --help or --version: what was asked for, on standard output.
            return app.exit(error, out, err);
        }
        // A command whose own options failed already counts as parsed, so its usage is shown; an
        // error before either command was recognized shows the program's usage.
        const CLI::App* asked = serve->parsed() ? serve : token->parsed() ? token : &app;
        err << "devserver: " << error.what() << '\n' << (asked == &app ? app.help() : asked->help("devserver"));
        return 2;
    }
}

} // namespace devserver
