/*
 * Starts the devserver executable in child processes and reads what they print through pipes. A
 * server object launches one long-running child, takes its address from the first line it prints,
 * and keeps its pid until Kill, Stop or the destructor signals and reaps it. Run and TokenFor
 * start separate short-lived children and wait for their end before they return. Database, secret
 * and log sit in one folder, so a token is signed with the secret file the server was given.
 */
#include "support/DevServerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/TargetCommand.h"

extern char** environ;

namespace Morvane::Tests {
namespace {

// Runs a program with arguments (no shell) and returns what it printed on its first line, or
// leaves it running and returns its first line, as asked.
struct Child {
    // The caller of Spawn must wait for this pid, or the ended child stays a zombie, and must
    // close the stream.
    pid_t pid;
    FILE* output;
};

// Standard error goes to the file when one is named, and to `errors` when that is given.
Child Spawn(const std::vector<std::string>& program, const std::string& errorFile = {}, FILE** errors = nullptr)
{
    const std::vector<std::string> command = TargetCommand(program);
    int pipeEnds[2];
    int errorEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0 || (errors && pipe(errorEnds) != 0))
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (errors) {
        posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, errorEnds[0]);
    } else if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    // The pointers lead into `command`, which has to stay alive and unchanged until posix_spawn
    // returns.
    for (const auto& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, and takes argv[0] as a path without searching
    // PATH.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A reader sees end of file only when every write end is closed, so with this copy left open
    // Run would wait for its time limit even after the child had ended.
    close(pipeEnds[1]);
    if (errors) {
        close(errorEnds[1]);
        *errors = fdopen(errorEnds[0], "r");
    }
    if (failed != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + command[0]);
    }
    return {pid, fdopen(pipeEnds[0], "r")};
}

std::string FirstLine(FILE* output)
{
    // A line longer than 511 characters is cut there; end of file before any character gives an
    // empty string.
    char line[512] = {};
    if (!std::fgets(line, sizeof line, output))
        return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::string DevServerProcess::Executable() { return MORVANE_DEVSERVER_EXECUTABLE; }

std::string DevCertificateFolder() { return MORVANE_DEV_CERT_DIR; }

DevServerProcess::Outcome DevServerProcess::Run(const std::vector<std::string>& arguments, std::chrono::seconds limit)
{
    std::vector<std::string> command{Executable()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    FILE* errors = nullptr;
    Child child = Spawn(command, {}, &errors);
    Outcome outcome;
    // Read until the child closes both its outputs (it has ended) or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Both pipes are watched together, since a child blocks when one fills up while the parent
    // waits on the other. Index 0 is standard output and 1 standard error, here and in `into`.
    pollfd outputs[2]{{fileno(child.output), POLLIN, 0}, {fileno(errors), POLLIN, 0}};
    std::string* into[2]{&outcome.standardOutput, &outcome.standardError};
    int open = 2;
    while (open > 0) {
        // Counted anew each round, so the limit covers the whole run and not each wait. Whole
        // milliseconds only: 0.4 ms left counts as 0 and ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (poll(outputs, 2, static_cast<int>(left.count())) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (outputs[i].fd < 0 || outputs[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(outputs[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
                outcome.output.append(buffer, static_cast<std::size_t>(got));
            } else {
                // A read of 0 is end of file, and an error is treated alike. poll skips negative
                // descriptors, so the finished stream no longer wakes the loop.
                outputs[i].fd = -1;
                --open;
            }
        }
    }
    const bool ended = open == 0;
    std::fclose(errors);
    std::fclose(child.output);
    // Closed output means the child has ended or is about to; otherwise the time is up.
    int status = 0;
    pid_t done = 0;
    // A child that closed its outputs gets up to 5 seconds to exit; one that ran out of time is
    // asked once and then killed.
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(ended ? 5 : 0);
    while ((done = waitpid(child.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < grace)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done != child.pid) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
        return outcome;
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

DevServerProcess::DevServerProcess(std::vector<std::string> extraArguments)
{
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/morvane-devserver-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    _folder = pattern;
    Launch(std::move(extraArguments));
}

DevServerProcess::DevServerProcess(std::vector<std::string> extraArguments, const std::string& dataFolder)
    : _folder(dataFolder), _ownsFolder(false)
{
    Launch(std::move(extraArguments));
}

void DevServerProcess::Launch(std::vector<std::string> extraArguments)
{
    // Port 0 lets the system pick a free port; the real one comes back in the line the server
    // prints.
    std::vector<std::string> command{Executable(), "serve", "--port", "0", "--db", _folder + "/game.db", "--secret-file",
        _folder + "/secret"};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    Child child = Spawn(command, LogFile());
    _pid = child.pid;
    const std::string line = FirstLine(child.output);
    std::fclose(child.output);
    const std::string prefix = "devserver listening on ";
    if (line.rfind(prefix, 0) != 0)
        throw std::runtime_error("the devserver did not start: '" + line + "'\n" + Log());
    _baseUrl = line.substr(prefix.size());
    _port = std::stoi(_baseUrl.substr(_baseUrl.rfind(':') + 1));
}

std::string DevServerProcess::LogFile() const { return _folder + "/log"; }

std::string DevServerProcess::Log() const
{
    std::ifstream file(LogFile());
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void DevServerProcess::Kill()
{
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        // Forgotten once reaped, because the system may give the number to another process, which
        // a second Kill or the destructor would then signal.
        _pid = -1;
    }
}

int DevServerProcess::Stop(int signal)
{
    if (_pid <= 0)
        return -1;
    kill(_pid, signal);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DevServerProcess::~DevServerProcess()
{
    // The server's end is awaited before the folder goes, as its database and log are in there.
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (_ownsFolder)
        std::filesystem::remove_all(_folder, ignored);
}

std::string DevServerProcess::TokenFor(const std::string& userId, const std::vector<std::string>& extra) const
{
    std::vector<std::string> command{Executable(), "token", "--user", userId, "--secret-file", _folder + "/secret"};
    command.insert(command.end(), extra.begin(), extra.end());
    Child child = Spawn(command, LogFile());
    // Empty when the command printed nothing; its standard error is then in the server's log.
    const std::string token = FirstLine(child.output);
    std::fclose(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return token;
}

} // namespace Morvane::Tests
