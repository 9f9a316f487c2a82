// The reference back end under load on 127.0.0.1: requests per second and the P50 and P99
// latency of the profile read and the level update at 1, 8 and 64 concurrent keep-alive
// clients, beside a trivial server of the same HTTP library in the same run (the ceiling);
// then a player's requests while a thousand slow and silent connections are held open.
//   devserver_load [--seconds N]   (N seconds a case, 2 by default)
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Identity.h"
#include "support/DevServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string Api = "/api/arcades/v1/trivox";

// Built afresh for each request, because X-Request-Time carries the current second. The number at
// the end of User-Agent is computed from that same second, so both must come from one reading of
// the clock.
httplib::Headers IdentityHeaders(const std::string& token)
{
    // The header needs seconds since the epoch, hence system_clock; the steady clock used for
    // timing has no fixed starting point.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return {{"Authorization", "Bearer " + token}, {"X-Request-Time", std::to_string(now)},
        {"User-Agent", "Morvane/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(now)))}};
}

// Rate and latencies cover successful requests only; the rest appear in failures alone.
struct Figures {
    double perSecond = 0;
    double p50 = 0; // milliseconds
    double p99 = 0;
    double worst = 0;
    std::size_t failures = 0;
};

// Takes the latencies by value because it sorts them. With no successes it returns early, leaving
// zeros beside the failure count, since the indexing and back() below need at least one element.
Figures Summarise(std::vector<double> latencies, double seconds, std::size_t failures)
{
    Figures figures;
    figures.failures = failures;
    if (latencies.empty())
        return figures;
    std::sort(latencies.begin(), latencies.end());
    figures.perSecond = static_cast<double>(latencies.size()) / seconds;
    figures.p50 = latencies[latencies.size() / 2];
    // Integer arithmetic: 200 latencies give index 198, the second largest. Up to 100 latencies
    // the index is the last one, so P99 equals the worst.
    figures.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    figures.worst = latencies.back();
    return figures;
}

// `clients` threads, each on its own kept-alive connection, sending requests for `seconds`.
template <class Send>
Figures Load(const std::string& base, int clients, double seconds, const Send& send)
{
    // One list per thread, sized before the threads start and never resized while they run, so
    // each thread appends to its own without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<std::size_t> failures = 0;
    // One deadline for all the threads, set before they start. It is checked only between
    // requests, so one already under way is finished and counted.
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
        // The inner block matters: leaving it destroys the jthreads, which joins them, so the
        // lists are merged only after the last write.
        std::vector<std::jthread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client(base);
                client.set_keep_alive(true);
                // As the game's libcurl does: no waiting for acknowledgements between the head and the body.
                client.set_tcp_nodelay(true);
                client.set_read_timeout(10);
                for (int request = 0; Clock::now() < until; ++request) {
                    const auto started = Clock::now();
                    // A failure adds no latency, so a quick refusal cannot make the percentiles
                    // look better.
                    if (!send(client, c, request)) {
                        ++failures;
                        continue;
                    }
                    latencies[static_cast<std::size_t>(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                }
            });
    }
    std::vector<double> all;
    for (auto& each : latencies)
        all.insert(all.end(), each.begin(), each.end());
    return Summarise(std::move(all), seconds, failures);
}

void Print(const char* what, int clients, const Figures& figures)
{
    std::printf("| %-26s | %7d | %10.0f | %8.2f | %8.2f | %8.2f | %8zu |\n", what, clients, figures.perSecond, figures.p50, figures.p99,
        figures.worst, figures.failures);
    // Shows each row as soon as its case ends, even when the output is piped and would be
    // buffered.
    std::fflush(stdout);
}

// Returns a connected socket that the caller must close, or -1. A plain socket is used because the
// slow connections must send nothing or only part of a request. If socket() itself fails, connect
// fails on the -1 and takes the same way out.
int RawConnect(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 2;
    // Other forms of the command line keep the default. Text that is not a number reads as 0 and
    // is raised to 0.2.
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0)
        seconds = std::max(0.2, std::atof(argv[2]));

    Morvane::Tests::DevServerProcess server({"--quiet"});
    std::vector<std::string> tokens;
    // One player for each thread of the largest case below. Threads index tokens by their number
    // unchecked, so a case with more than 64 clients needs more tokens here.
    for (int c = 0; c < 64; ++c)
        tokens.push_back(server.TokenFor("bench-" + std::to_string(c)));

    // The ceiling: the same library answering a fixed profile, with as many workers.
    httplib::Server trivial;
    // The server takes ownership of the raw pointer. A kept-alive connection occupies a worker, so
    // the pool must be larger than the 64 clients or some would wait for a free one.
    trivial.new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(96).release(); };
    // The library closes a connection after this many requests; a high limit keeps reconnects out
    // of the figures.
    trivial.set_keep_alive_max_count(1'000'000);
    trivial.set_tcp_nodelay(true);
    trivial.Get(Api + "/profile", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"id":"bench","username":"Игрок","phone":"","coins":0,"lives":3,"life_lost_at":null,"last_opened_level_id":""})",
            "application/json; charset=utf-8");
    });
    const int trivialPort = trivial.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop() is called, so it needs its own thread; binding first
    // makes the port known before that.
    std::jthread trivialThread([&trivial] { trivial.listen_after_bind(); });
    const std::string trivialBase = "http://127.0.0.1:" + std::to_string(trivialPort);

    std::printf("| %-26s | %7s | %10s | %8s | %8s | %8s | %8s |\n", "case", "clients", "requests/s", "P50 ms", "P99 ms", "worst ms", "failed");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(9, '-').c_str(), std::string(12, '-').c_str(),
        std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str());
    // Load returns only when its threads have ended, so the three cases never compete with each
    // other.
    for (const int clients : {1, 8, 64}) {
        Print("trivial server, profile", clients, Load(trivialBase, clients, seconds, [](httplib::Client& client, int, int) {
            auto answer = client.Get(Api + "/profile");
            return answer && answer->status == 200;
        }));
        // The headers are built inside the timed call, so their small cost is part of the latency.
        Print("devserver, profile read", clients, Load(server.BaseUrl(), clients, seconds, [&](httplib::Client& client, int c, int) {
            auto answer = client.Get(Api + "/profile", IdentityHeaders(tokens[static_cast<std::size_t>(c)]));
            return answer && answer->status == 200;
        }));
        Print("devserver, level update", clients, Load(server.BaseUrl(), clients, seconds, [&](httplib::Client& client, int c, int request) {
            // The numbers vary from request to request: request 57 sends 58 attempts and 7 coins.
            const std::string body = R"({"attempts":)" + std::to_string(request + 1) + R"(,"collected_coins":)" + std::to_string(request % 50)
                + R"(,"collected_coin_boxes_ids":["C1"],"collected_live_boxes_ids":null})";
            auto answer = client.Put(Api + "/levels/1-1", IdentityHeaders(tokens[static_cast<std::size_t>(c)]), body, "application/json");
            return answer && answer->status == 204;
        }));
    }

    // A thousand connections that send nothing, or a byte now and then, held open; a player's
    // requests, each on a new connection, meanwhile.
    std::vector<int> held;
    for (int i = 0; i < 1000; ++i)
        if (const int socket = RawConnect(server.Port()); socket >= 0) {
            held.push_back(socket);
            if (i % 2 == 1) {
                // No blank line ends the head, so the server keeps waiting for the rest of the
                // request.
                const std::string start = "GET " + Api + "/profile HTTP/1.1\r\nX-Slow: ";
                // MSG_NOSIGNAL turns a write to a connection the server has closed into an error;
                // otherwise SIGPIPE would end the benchmark.
                send(socket, start.data(), start.size(), MSG_NOSIGNAL);
            }
        }
    std::atomic<bool> trickling = true;
    std::jthread trickle([&] {
        while (trickling) {
            for (std::size_t i = 1; i < held.size(); i += 2)
                send(held[i], "z", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::vector<double> latencies;
    std::size_t failures = 0;
    const auto started = Clock::now();
    for (int request = 0; request < 200; ++request) {
        // A new client each time, so the latency includes connecting and being accepted beside the
        // held connections.
        httplib::Client player(server.BaseUrl());
        player.set_tcp_nodelay(true);
        player.set_read_timeout(10);
        const auto sent = Clock::now();
        auto answer = player.Get(Api + "/profile", IdentityHeaders(tokens[0]));
        if (answer && answer->status == 200)
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        else
            ++failures;
        // The pauses count in the elapsed time: 200 of 10 ms make at least 2 s, so this row stays
        // below 100 requests a second however fast the answers are.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    // The flag must be cleared before the join, or the loop never ends, and the join must come
    // before the sockets are closed, because the thread still writes to them.
    trickling = false;
    trickle.join();
    Print("player beside 1,000 slow", 1, Summarise(latencies, elapsed, failures));
    for (const int socket : held)
        ::close(socket);
    // Lets listen_after_bind return; without it the destructor of trivialThread would wait
    // forever.
    trivial.stop();
    return 0;
}
