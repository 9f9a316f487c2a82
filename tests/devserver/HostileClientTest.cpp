#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DevServerFixture.h"

using namespace Morvane::Tests::DevServer;

namespace {

// The head of a request with the player's identity and the extra header lines.
std::string Head(const httplib::Headers& identity, const std::string& requestLine, const std::string& extra)
{
    std::string head = requestLine + "\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : identity)
        head += name + ": " + value + "\r\n";
    return head + extra;
}

std::string StatusOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

} // namespace

// Every head a proxy in front of the server could frame differently is refused before any
// handler sees it, and so are floods of header lines; nothing of a refused request is stored.
TEST_F(DevServerTest, AmbiguousOrOversizedHeadsAreRefusedAndNothingIsStored)
{
    const std::string put = "PUT " + Api + "/profile HTTP/1.1";
    const std::string body = R"({"lives":1,"life_lost_at":null,"last_opened_level_id":""})";
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    std::string hundredLines;
    for (int i = 0; i < 93; ++i) // with Host and the identity's three lines, 97 in all
        hundredLines += "X-Line-" + std::to_string(i) + ": x\r\n";
    const struct {
        const char* what;
        std::string extra; // header lines, then the empty line and the body
        const char* status;
    } cases[] = {
        {"two different lengths", length + "Content-Length: 3\r\n\r\n" + body, "HTTP/1.1 400"},
        {"a length beside chunks", length + "Transfer-Encoding: chunked\r\n\r\n" + body, "HTTP/1.1 400"},
        {"a folded header line", "X-Note: one\r\n  two\r\n" + length + "\r\n" + body, "HTTP/1.1 400"},
        {"two Authorization headers", "Authorization: Bearer other\r\n" + length + "\r\n" + body, "HTTP/1.1 400"},
        {"a bare line feed", "X-Note: one\n" + length + "\r\n" + body, "HTTP/1.1 400"},
        {"a length that is no number", "Content-Length: 12a\r\n\r\n" + body, "HTTP/1.1 400"},
        {"a line without a colon", "X-Note\r\n" + length + "\r\n" + body, "HTTP/1.1 400"},
        {"101 header lines", hundredLines + "X-A: 1\r\nX-B: 1\r\nX-C: 1\r\n" + length + "\r\n" + body, "HTTP/1.1 431"},
        {"17 KiB of header lines", "X-Big: " + std::string(17 * 1024, 'b') + "\r\n" + length + "\r\n" + body, "HTTP/1.1 431"},
    };
    const json before = GetJson("/profile");
    for (const auto& c : cases) {
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Connected()) << c.what;
        connection.Send(Head(Identity(), put, c.extra));
        const std::string answer = connection.ReceiveAll();
        EXPECT_EQ(StatusOf(answer).substr(0, 12), c.status) << c.what << ": " << StatusOf(answer);
        EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << c.what;
    }
    EXPECT_EQ(GetJson("/profile"), before);

    // Within the limits the same request is stored: 100 header lines, the same length twice.
    RawConnection good(server.Port());
    good.Send(Head(Identity(), put, hundredLines + length + length + "Connection: close\r\n\r\n" + body));
    EXPECT_EQ(StatusOf(good.ReceiveAll()), "HTTP/1.1 204 No Content");
    EXPECT_EQ(GetJson("/profile")["lives"], 1);
}

// Two million header lines get a 431 once the limit is passed, not a 200 after all of them.
TEST_F(DevServerTest, AFloodOfHeaderLinesIsCutOffAtTheLimit)
{
    RawConnection flood(server.Port());
    ASSERT_TRUE(flood.Connected());
    flood.Send(Head(Identity(), "GET " + Api + "/profile HTTP/1.1", ""));
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "X-Flood: " + std::to_string(i) + "\r\n";
    std::size_t sent = 0;
    for (int round = 0; round < 2000 && flood.Send(lines); ++round)
        sent += lines.size();
    EXPECT_LT(sent, 26u << 20) << "the server stopped reading long before the end";
    EXPECT_EQ(StatusOf(flood.ReceiveAll()).substr(0, 12), "HTTP/1.1 431");
    EXPECT_EQ(GetJson("/profile")["id"], "player-1") << "and goes on serving";
}

// A request whose head or body is still coming a few seconds after its first byte is cut off,
// however steadily it trickles.
TEST_F(DevServerTest, ARequestThatTricklesPastItsDeadlineIsCutOff)
{
    RawConnection trickling(server.Port());
    ASSERT_TRUE(trickling.Connected());
    const auto started = std::chrono::steady_clock::now();
    trickling.Send("GET " + Api + "/profile HTTP/1.1\r\n");
    bool cutOff = false;
    // One header line a second, for up to twenty seconds.
    for (int line = 0; line < 20 && !cutOff; ++line) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cutOff = !trickling.Send("X-Line-" + std::to_string(line) + ": x\r\n");
        if (!cutOff) {
            char byte = 0;
            cutOff = recv(trickling.Socket(), &byte, 1, MSG_DONTWAIT | MSG_PEEK) >= 0;
        }
    }
    EXPECT_TRUE(cutOff) << "the server still waits";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12)) << "cut off at its deadline, not at the test's end";
    EXPECT_EQ(StatusOf(trickling.ReceiveAll()).substr(0, 12), "HTTP/1.1 408");
}

// A thousand slow or silent connections from the player's own address leave the player served:
// at the cap the longest idle connection makes room, and slow ones never hold a worker.
TEST_F(DevServerTest, AThousandSlowAndSilentConnectionsDoNotKeepAPlayerWaiting)
{
    std::vector<RawConnection> held;
    held.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        held.emplace_back(server.Port());
        if (i % 2 == 1)
            held.back().Send("GET " + Api + "/profile HTTP/1.1\r\nX-Slow: "); // and never more
    }
    std::jthread trickle([&held](std::stop_token stop) {
        for (int round = 0; round < 50 && !stop.stop_requested(); ++round) {
            for (std::size_t i = 1; i < held.size(); i += 2)
                held[i].Send("z");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Well under the request deadline: a server that waited for the slow ones to time out fails.
    client.set_connection_timeout(3);
    client.set_read_timeout(3);
    for (int request = 0; request < 5; ++request) {
        httplib::Client player(server.BaseUrl());
        player.set_connection_timeout(3);
        player.set_read_timeout(3);
        auto answer = player.Get(Api + "/profile", Identity());
        ASSERT_TRUE(answer) << "request " << request << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200);
    }
}

// At the cap of one address the longest idle connection is closed first, before connections
// with a request under way; a new one is always let in.
class ConnectionCapTest : public DevServerTest {
protected:
    ConnectionCapTest() : DevServerTest({"--max-connections-per-address", "4"}) {}
};

TEST_F(ConnectionCapTest, AtTheCapTheLongestIdleConnectionMakesRoom)
{
    std::vector<RawConnection> stalled;
    for (int i = 0; i < 2; ++i) {
        stalled.emplace_back(server.Port());
        stalled.back().Send("GET " + Api + "/profile HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<RawConnection> silent;
    for (int i = 0; i < 2; ++i)
        silent.emplace_back(server.Port());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // The fifth: the first silent one goes.
    RawConnection fifth(server.Port());
    fifth.Send(Head(Identity(), "GET " + Api + "/profile HTTP/1.1", "Connection: close\r\n\r\n"));
    EXPECT_EQ(StatusOf(fifth.ReceiveAll()), "HTTP/1.1 200 OK");
    const auto closed = [](RawConnection& connection) {
        char byte = 0;
        return recv(connection.Socket(), &byte, 1, MSG_DONTWAIT) == 0;
    };
    EXPECT_TRUE(closed(silent[0])) << "the longest idle";
    EXPECT_FALSE(closed(silent[1]));
    EXPECT_FALSE(closed(stalled[0])) << "requests under way stay while an idle one can go";
    EXPECT_FALSE(closed(stalled[1]));
}
