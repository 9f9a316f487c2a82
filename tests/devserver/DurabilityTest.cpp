#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DevServerFixture.h"
#include "support/TempFolder.h"

using namespace Morvane::Tests::DevServer;
using Morvane::Tests::DevServerProcess;

// Writes from many players share group commits; whatever the server acknowledged is on disk
// when it is killed in the middle of them, and the restarted server has it.
TEST(DevServerDurabilityTest, EveryAcknowledgedWriteSurvivesAKillInTheMiddleOfGroupCommits)
{
    constexpr int Players = 8;
    Morvane::Tests::TempFolder folder;
    auto server = std::make_unique<DevServerProcess>(std::vector<std::string>{"--quiet"}, folder.Path().string());
    std::vector<std::string> tokens;
    for (int player = 0; player < Players; ++player)
        tokens.push_back(server->TokenFor("player-" + std::to_string(player)));

    std::vector<std::atomic<int>> acknowledged(Players);
    {
        std::vector<std::jthread> writers;
        for (int player = 0; player < Players; ++player)
            writers.emplace_back([&, player] {
                httplib::Client client(server->BaseUrl());
                client.set_keep_alive(true);
                client.set_read_timeout(5);
                for (int attempts = 1; attempts < 100000; ++attempts) {
                    const json level{{"attempts", attempts}, {"collected_coins", 0}, {"collected_coin_boxes_ids", nullptr},
                        {"collected_live_boxes_ids", nullptr}};
                    auto answer = client.Put(Api + "/levels/1-1", IdentityHeaders(tokens[static_cast<std::size_t>(player)], Now()), level.dump(),
                        "application/json");
                    if (!answer || answer->status != 204)
                        return;
                    acknowledged[static_cast<std::size_t>(player)] = attempts;
                }
            });
        // The kill comes in the middle of the group commits: after a second and a half, and once
        // the writers are well under way, however slowly a busy machine's disk takes them.
        const auto started = std::chrono::steady_clock::now();
        const auto acknowledgedSoFar = [&] {
            int sum = 0;
            for (const auto& count : acknowledged)
                sum += count;
            return sum;
        };
        while (std::chrono::steady_clock::now() < started + std::chrono::seconds(60)
            && (std::chrono::steady_clock::now() < started + std::chrono::milliseconds(1500) || acknowledgedSoFar() <= 50))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server->Kill();
    }

    server = std::make_unique<DevServerProcess>(std::vector<std::string>{"--quiet"}, folder.Path().string());
    int total = 0;
    for (int player = 0; player < Players; ++player) {
        httplib::Client client(server->BaseUrl());
        auto answer = client.Get(Api + "/levels", IdentityHeaders(tokens[static_cast<std::size_t>(player)], Now()));
        ASSERT_TRUE(answer);
        const json levels = json::parse(answer->body)["levels"];
        const int stored = levels.empty() ? 0 : levels[0]["attempts"].get<int>();
        const int sure = acknowledged[static_cast<std::size_t>(player)];
        // The one write on its way at the kill may or may not have made it.
        EXPECT_TRUE(stored == sure || stored == sure + 1) << "player " << player << ": stored " << stored << ", acknowledged " << sure;
        total += sure;
    }
    EXPECT_GT(total, 50) << "the writers were under way";
}

// A stop signal lets the server finish: it exits 0 (no thread of it left to take the signal's
// default and end the process mid-write), and what it acknowledged is there after a restart.
TEST(DevServerDurabilityTest, AStopSignalEndsTheServerCleanly)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        Morvane::Tests::TempFolder folder;
        auto server = std::make_unique<DevServerProcess>(std::vector<std::string>{"--quiet"}, folder.Path().string());
        const std::string token = server->TokenFor("player");
        const json level{{"attempts", 7}, {"collected_coins", 0}, {"collected_coin_boxes_ids", nullptr}, {"collected_live_boxes_ids", nullptr}};
        {
            httplib::Client client(server->BaseUrl());
            auto answer = client.Put(Api + "/levels/1-1", IdentityHeaders(token, Now()), level.dump(), "application/json");
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->status, 204);
        }
        EXPECT_EQ(server->Stop(signal), 0) << server->Log();

        server = std::make_unique<DevServerProcess>(std::vector<std::string>{"--quiet"}, folder.Path().string());
        httplib::Client client(server->BaseUrl());
        auto answer = client.Get(Api + "/levels", IdentityHeaders(token, Now()));
        ASSERT_TRUE(answer);
        const json levels = json::parse(answer->body)["levels"];
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0]["attempts"], 7);
    }
}
