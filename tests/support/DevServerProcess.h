#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Morvane::Tests {

// A reference back end running in its own process on a free port of 127.0.0.1, with a fresh
// database and secret in a temporary folder. Stopped and cleaned up on destruction.
class DevServerProcess {
public:
    explicit DevServerProcess(std::vector<std::string> extraArguments = {});
    // A back end on the database and secret in the folder, which outlives it: a later server on
    // the same folder is the same back end restarted (its players and their tokens kept).
    DevServerProcess(std::vector<std::string> extraArguments, const std::string& dataFolder);
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // "http://127.0.0.1:PORT" (or https with the TLS options).
    const std::string& BaseUrl() const { return _baseUrl; }
    int Port() const { return _port; }
    const std::string& Folder() const { return _folder; }
    // A token for the user, signed with this server's secret.
    std::string TokenFor(const std::string& userId, const std::vector<std::string>& extra = {}) const;

    static std::string Executable();

    // What the server wrote on standard error (its request log), kept in its folder.
    std::string Log() const;
    // Ends the server at once, as a crash or a power cut would: nothing of it runs after.
    void Kill();
    // Sends the signal and waits for the server's end: its exit code, or -1 when the signal
    // killed it.
    int Stop(int signal);

    // What a devserver command did when run to its end.
    struct Outcome {
        bool exited = false; // false when it still ran at the time limit and was stopped
        int exitCode = -1;
        std::string output; // standard output and error together
        std::string standardOutput;
        std::string standardError;
    };
    // Runs `devserver ARGUMENTS...` and waits for its end, stopping it at the time limit.
    static Outcome Run(const std::vector<std::string>& arguments, std::chrono::seconds limit = std::chrono::seconds(20));

private:
    void Launch(std::vector<std::string> extraArguments);
    std::string LogFile() const;

    pid_t _pid = -1;
    std::string _folder;
    bool _ownsFolder = true;
    std::string _baseUrl;
    int _port = 0;
};

// The folder with the development certificate that the test run made (cert.pem, key.pem).
std::string DevCertificateFolder();

} // namespace Morvane::Tests
