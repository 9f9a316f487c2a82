#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "DevServerFixture.h"
#include "support/TempFolder.h"

using namespace Morvane::Tests::DevServer;
using Morvane::Tests::DevServerProcess;

// Usage errors exit 2 with the reason and the usage on standard error; every other failure 1.
TEST(DevServerCommandLineTest, UsageErrorsExitTwoWithTheUsageAndOtherFailuresOne)
{
    Morvane::Tests::TempFolder folder;
    const std::string db = (folder.Path() / "game.db").string();
    const std::string secret = (folder.Path() / "secret").string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* error; // what standard error holds
    } cases[] = {
        {{}, 2, "Usage: devserver"},
        {{"bogus"}, 2, "Usage: devserver"},
        {{"serve", "--port", "0", "--secret-file", secret}, 2, "Usage: devserver serve"},
        {{"serve", "--port", "0", "--db", db, "--secret-file", secret, "--unheard-of"}, 2, "--unheard-of"},
        {{"serve", "--port", "0", "--db", db, "--secret-file", secret, "--tls-cert", "cert.pem"}, 2, "--tls-key"},
        {{"serve", "--port", "0", "--db", db, "--secret-file", secret, "--max-body-bytes", "lots"}, 2, "--max-body-bytes"},
        {{"token", "--secret-file", secret}, 2, "Usage: devserver token"},
        {{"token", "--user", "p", "--secret-file", secret, "--expires-in", "-5"}, 2, "--expires-in"},
        {{"token", "--user", "p", "--secret-file", secret}, 1, "--create"},
        {{"serve", "--port", "0", "--db", db, "--secret-file", secret, "--seed", "/nonexistent/seed.json"}, 1, "seed"},
    };
    for (const auto& c : cases) {
        const auto outcome = DevServerProcess::Run(c.arguments, std::chrono::seconds(10));
        const std::string what = c.arguments.empty() ? "no arguments" : c.arguments.back();
        ASSERT_TRUE(outcome.exited) << what;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << what << ": " << outcome.output;
        EXPECT_NE(outcome.standardError.find(c.error), std::string::npos) << what << ": " << outcome.standardError;
        EXPECT_EQ(outcome.standardOutput, "") << what;
    }
    EXPECT_FALSE(std::filesystem::exists(secret)) << "a token is never signed with a secret made up on the spot";

    for (const std::vector<std::string>& asks : std::vector<std::vector<std::string>>{{"--version"}, {"--help"}, {"serve", "--help"}}) {
        const auto outcome = DevServerProcess::Run(asks);
        EXPECT_EQ(outcome.exitCode, 0) << asks.front();
        EXPECT_EQ(outcome.standardError, "") << asks.front();
        EXPECT_NE(outcome.standardOutput.find(asks.front() == "--version" ? "devserver 0." : "Usage: devserver"), std::string::npos)
            << outcome.standardOutput;
    }
}

// `token --create` makes the secret a missing file lacks, readable by its owner alone, and a
// server on that secret takes the token.
TEST(DevServerCommandLineTest, TheTokenToolMakesAMissingSecretOnlyWhenAsked)
{
    Morvane::Tests::TempFolder folder;
    const std::string secret = (folder.Path() / "secret").string();
    const auto outcome = DevServerProcess::Run({"token", "--user", "player-1", "--secret-file", secret, "--create"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    struct stat file {};
    ASSERT_EQ(stat(secret.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    const std::string token = outcome.standardOutput.substr(0, outcome.standardOutput.find('\n'));
    DevServerProcess server({}, folder.Path().string());
    httplib::Client client(server.BaseUrl());
    auto answer = client.Get(Api + "/profile", IdentityHeaders(token, Now()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
}

namespace {

// The server's log once it holds that many lines, or as it is after ten seconds. Each worker
// writes a request's line once its answer has gone out, so the line of the last answer a client
// got may come before the line of an earlier one.
std::string LogOfLines(const DevServerProcess& server, std::size_t lines)
{
    std::string log = server.Log();
    for (int wait = 0; wait < 500 && static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) < lines; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = server.Log();
    }
    return log;
}

} // namespace

// One line a request: time, method, path, status, duration and user; never the token, and
// nothing a request sends can start a line of its own.
TEST_F(DevServerTest, TheRequestLogHasALineForEachRequestAndNeverTheToken)
{
    EXPECT_EQ(Put("/levels/1-1", LevelUpdate), 204);
    EXPECT_EQ(GetJson("/profile")["id"], "player-1");
    ASSERT_TRUE(client.Get(Api + "/profile"));
    {
        RawConnection forging(server.Port());
        forging.Send("GET /nowhere%0A2026-01-01T00:00:00.000Z%20GET%20/forged%20200%200.1ms%20admin HTTP/1.1\r\nHost: x\r\n"
                     "Connection: close\r\n\r\n");
        EXPECT_EQ(forging.ReceiveAll().substr(0, 12), "HTTP/1.1 404");
    }
    {
        RawConnection flood(server.Port());
        flood.Send("GET " + Api + "/stages HTTP/1.1\r\n");
        std::string lines;
        for (int i = 0; i < 120; ++i)
            lines += "X-" + std::to_string(i) + ": 1\r\n";
        flood.Send(lines);
        flood.ReceiveAll();
    }

    // A line for each of the five requests.
    const std::string log = LogOfLines(server, 5);
    EXPECT_EQ(log.find(token), std::string::npos) << "the token never appears";
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(log.substr(start, end - start));
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z [A-Z-]+ \S+ \d{3} \d+\.\d{3}ms \S+)");
    for (const auto& text : lines)
        EXPECT_TRUE(std::regex_match(text, line)) << text;
    const auto has = [&](const std::string& start, const std::string& end) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& text) {
            return text.find(start) != std::string::npos && text.ends_with(end);
        });
    };
    EXPECT_TRUE(has("PUT " + Api + "/levels/1-1 204 ", "ms player-1")) << log;
    EXPECT_TRUE(has("GET " + Api + "/profile 200 ", "ms player-1")) << log;
    EXPECT_TRUE(has("GET " + Api + "/profile 401 ", "ms -")) << log;
    EXPECT_TRUE(has("GET " + Api + "/stages 431 ", "ms -")) << log;
    EXPECT_FALSE(has("GET /forged", "admin")) << "a line feed in the path stays inside its line:\n" << log;
}

class QuietServerTest : public DevServerTest {
protected:
    QuietServerTest() : DevServerTest({"--quiet"}) {}
};

TEST_F(QuietServerTest, QuietLeavesTheLogEmpty)
{
    EXPECT_EQ(GetJson("/profile")["id"], "player-1");
    EXPECT_EQ(Put("/levels/1-1", LevelUpdate), 204);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Log(), "");
}
