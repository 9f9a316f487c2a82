// The start-up's full remote load of a player's progress against the reference back end on
// 127.0.0.1: the profile, the stages, the levels and the collected promo codes, then the
// pictures. A small relay in front of the back end counts the TCP connections the game opens,
// apart for the API and for the pictures, so the count is what really reached the network.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/ProcessMemory.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SystemClock.h"
#include "platform/HostBridge.h"
#include "progress/BackEndCatchUp.h"
#include "progress/RemoteSaveLoadService.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/DevServerProcess.h"
#include "support/GameContent.h"

namespace {

using namespace Source::Scripts;

// A file descriptor closed when it goes.
class Socket {
public:
    explicit Socket(int fd = -1) : _fd(fd) {}
    Socket(Socket&& other) noexcept : _fd(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { Reset(); }

    int Fd() const { return _fd; }
    int Release() { return std::exchange(_fd, -1); }
    void Reset(int fd = -1)
    {
        if (_fd >= 0)
            close(_fd);
        _fd = fd;
    }

private:
    int _fd;
};

// Listens on a free port of 127.0.0.1, counts every connection it accepts and passes its bytes
// both ways to the upstream port.
class CountingRelay {
public:
    CountingRelay()
    {
        _listener.Reset(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_listener.Fd() < 0 || bind(_listener.Fd(), reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(_listener.Fd(), 64) != 0 || getsockname(_listener.Fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the relay cannot listen");
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { Accept(); });
    }
    ~CountingRelay()
    {
        _stopping = true;
        _acceptor.join();
        std::lock_guard lock(_mutex);
        for (auto& pump : _pumps)
            pump.join();
    }
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    // The relay passes bytes as they are, TLS ones too.
    std::string Address(bool tls = false) const { return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port); }
    void SetUpstreamPort(int port) { _upstreamPort = port; }
    int TakeConnections() { return _connections.exchange(0); }

private:
    void Accept()
    {
        while (!_stopping) {
            pollfd readable{_listener.Fd(), POLLIN, 0};
            if (poll(&readable, 1, 50) <= 0)
                continue;
            Socket client(accept(_listener.Fd(), nullptr, nullptr));
            if (client.Fd() < 0)
                continue;
            ++_connections;
            Socket upstream(socket(AF_INET, SOCK_STREAM, 0));
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(_upstreamPort.load()));
            if (connect(upstream.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                continue;
            // Each piece goes on at once: holding small writes back for an acknowledgement would
            // add the relay's own delay to every answer.
            const int on = 1;
            setsockopt(client.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            setsockopt(upstream.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(_mutex);
            _pumps.emplace_back([this, a = std::move(client), b = std::move(upstream)]() mutable { Pump(a, b); });
        }
    }

    void Pump(Socket& a, Socket& b)
    {
        pollfd ends[2] = {{a.Fd(), POLLIN, 0}, {b.Fd(), POLLIN, 0}};
        char buffer[64 * 1024];
        while (!_stopping) {
            if (poll(ends, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
                if (got <= 0)
                    return;
                for (ssize_t sent = 0; sent < got;) {
                    const ssize_t wrote = write(ends[1 - i].fd, buffer + sent, static_cast<std::size_t>(got - sent));
                    if (wrote <= 0)
                        return;
                    sent += wrote;
                }
            }
        }
    }

    Socket _listener;
    int _port = 0;
    std::atomic<int> _upstreamPort{0};
    std::atomic<bool> _stopping{false};
    std::atomic<int> _connections{0};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _pumps;
};

// Runs the task's continuations as their results come in, the way the engine runs them between
// frames, until it completes.
template <class T>
T Pump(const platform::Task<T>& task, platform::MainThreadDispatcher& dispatcher)
{
    while (!task.IsCompleted())
        if (dispatcher.WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(100)))
            dispatcher.Drain();
    return task.Result();
}

// A player well into the game: eight levels played, two stages completed, three codes collected.
void SeedPlayer(Remote::IRemoteDataProvider& backEnd, platform::MainThreadDispatcher& dispatcher)
{
    for (const std::string level : {"1-1", "1-2", "1-3", "1-4", "2-1", "2-2", "2-3", "2-4"}) {
        Remote::Data::LevelRequest request;
        request.Attempts = 3;
        request.CollectedCoins = 20;
        request.CollectedCoinBoxesIds = MakeArray<std::string>({"coins-1"});
        request.CollectedLiveBoxesIds = MakeArray<std::string>({"lives-1"});
        Pump(backEnd.TryUpdateLevelsList(level, request), dispatcher);
    }
    Remote::Data::UserProfileRequest profile;
    profile.Lives = 2;
    profile.LifeLostAt = platform::DateTime::FromUnixSeconds(1'800'000'000);
    profile.LastOpenedLevelId = "3-1";
    Pump(backEnd.TryUpdateUserProfile(profile), dispatcher);
    for (const std::string stage : {"stage-1", "stage-2"})
        Pump(backEnd.TryUpdateCompleteStage(stage), dispatcher);
    for (const std::string stage : {"stage-1", "stage-2", "stage-3"})
        Pump(backEnd.TryUpdateCollectPromoCode(stage), dispatcher);
}

void InstallHost(const std::string& apiUrl, const std::string& token)
{
    platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
        std::map<std::string, std::string>{{"GetApiUrl", apiUrl}, {"GetAppVersion", "92"}, {"GetUserToken", token}}, nullptr));
}

// Timed straight against the back end on loopback; with through_relays 1, through relays that
// count the connections (each relay adds a hop of its own to every exchange, so that run's time
// says less); with tls 1, over https as a real back end is spoken to, each new connection a TLS
// handshake (with the development certificate of scripts/make-dev-certificate).
void FullRemoteLoad(benchmark::State& state)
{
    const bool counted = state.range(0) != 0;
    const bool tls = state.range(1) != 0;
    // The pictures' memory is had and given back the way the host has it.
    platform::desktop::KeepLargeBlocksMapped();
    platform::MainThreadDispatcher dispatcher;
    Main::Levels::LevelsExtensions::UseContent(Morvane::Tests::GameContent());
    std::vector<std::string> serverArguments;
    Remote::RemoteDataProviderSettings settings;
    if (tls) {
        const std::string certificates = Morvane::Tests::DevCertificateFolder();
        if (!std::filesystem::exists(certificates + "/cert.pem")) {
            state.SkipWithError(("no development certificate: run scripts/make-dev-certificate " + certificates).c_str());
            return;
        }
        serverArguments = {"--tls-cert", certificates + "/cert.pem", "--tls-key", certificates + "/key.pem"};
        settings.extraCaFile = certificates + "/cert.pem";
    }
    std::optional<CountingRelay> api;
    std::optional<CountingRelay> pictures;
    if (counted) {
        api.emplace();
        pictures.emplace();
        serverArguments.insert(serverArguments.end(), {"--public-url", pictures->Address(tls)});
    }
    Morvane::Tests::DevServerProcess server(serverArguments);
    if (counted) {
        api->SetUpstreamPort(server.Port());
        pictures->SetUpstreamPort(server.Port());
    }
    InstallHost(counted ? api->Address(tls) : server.BaseUrl(), server.TokenFor("player-1"));
    auto authorization = std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>());
    SeedPlayer(*std::make_shared<Remote::RemoteDataProvider>(authorization, settings), dispatcher);
    const auto clock = std::make_shared<platform::SystemClock>();
    double apiConnections = 0;
    double pictureConnections = 0;
    for (auto _ : state) {
        // Each start of the game makes its own client, as the start-up does.
        state.PauseTiming();
        auto store = std::make_shared<Progress::RemoteSaveLoadService>(std::make_shared<Remote::RemoteDataProvider>(authorization, settings), clock);
        if (counted) {
            api->TakeConnections();
            pictures->TakeConnections();
        }
        state.ResumeTiming();
        const auto record = Pump(store->LoadProgress(), dispatcher);
        state.PauseTiming();
        if (store->GetLoadStatus() != Progress::LoadStatus::Successful || record->LevelsProgressData->size() != 8
            || record->CollectedPromoCodes->size() != 3 || !record->CollectedPromoCodes->back()->Image)
            state.SkipWithError("the load did not bring the player's whole progress");
        store.reset();
        if (counted) {
            // The relays count at accept, which may trail the client's connect by a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            apiConnections += api->TakeConnections();
            pictureConnections += pictures->TakeConnections();
        }
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (counted) {
        state.counters["api_connections"] = apiConnections / iterations;
        state.counters["picture_connections"] = pictureConnections / iterations;
    }
    platform::HostBridge::Install(nullptr);
}

// What a device played offline for a player the back end has not heard of: the first 18 levels
// of the game, two completed stages and the promo codes of three.
std::shared_ptr<Progress::PlayerProgressData> OfflinePlay(const std::string& userId, const Remote::Data::StagesResponseList& stages)
{
    auto record = Progress::PlayerProgressData::New(userId, "0000", std::nullopt);
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    std::string lastOpened;
    for (const auto& stage : Main::Levels::LevelsExtensions::Stages())
        for (const auto& level : *stage->LevelData)
            if (levels->size() < 18) {
                auto entry = Progress::LevelProgressData::New(level->Id, stage->Id);
                entry->WithAttemptsUsed(2)->WithCoinsCollected(15)->WithPassed(true);
                entry->WithCoinsBoxesCollected(MakeArray<std::string>({"C1"}))->WithLivesBoxesCollected(MakeArray<std::string>());
                levels->push_back(entry);
                lastOpened = level->Id.value_or("");
            }
    auto codes = MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>();
    for (const auto& stage : *stages.Stages)
        if (stage->PromoCode && codes->size() < 3) {
            auto code = std::make_shared<Menu::Data::PromoCodeData>();
            code->Id = stage->PromoCode->Id;
            codes->push_back(code);
        }
    record->WithLevelsProgress(levels)->WithLastOpenedLevelId(lastOpened)->WithLives(3)->WithBalance(500);
    record->WithCompletedStages(MakeArray<std::string>({"stage-1", "stage-2"}))->WithCollectedPromoCodes(codes);
    return record;
}

// A sync start's push of that play to the back end: its four reads, then every level, the
// profile, the stages and the codes, on the back-end client's one connection.
void SyncPush(benchmark::State& state)
{
    platform::MainThreadDispatcher dispatcher;
    Main::Levels::LevelsExtensions::UseContent(Morvane::Tests::GameContent());
    CountingRelay api;
    Morvane::Tests::DevServerProcess server;
    api.SetUpstreamPort(server.Port());
    auto authorization = std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>());

    double apiConnections = 0;
    int player = 0;
    for (auto _ : state) {
        // A new player each time, so that the back end lacks all of it.
        state.PauseTiming();
        const std::string userId = "offline-" + std::to_string(++player);
        InstallHost(api.Address(), server.TokenFor(userId));
        // The game's client for the push alone, so that its connections are counted.
        const auto reader = std::make_shared<Remote::RemoteDataProvider>(authorization);
        const auto stages = Pump(reader->GetStages(), dispatcher);
        const auto record = OfflinePlay(userId, *stages);
        auto client = std::make_shared<Remote::RemoteDataProvider>(authorization);
        Progress::BackEndCatchUp catchUp(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        api.TakeConnections();
        state.ResumeTiming();

        const auto outcome = Pump(catchUp.Send(record), dispatcher);

        state.PauseTiming();
        client.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        apiConnections += api.TakeConnections();
        const auto levels = Pump(reader->GetLevelsList(), dispatcher);
        if (!outcome.complete || !levels || levels->Levels->size() != 18 || outcome.passedStages.size() < 2 || outcome.collectedPromoCodes.size() != 3)
            state.SkipWithError("the back end did not get the whole offline play");
        platform::HostBridge::Install(nullptr);
        state.ResumeTiming();
    }
    state.counters["api_connections"] = apiConnections / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(FullRemoteLoad)->ArgNames({"through_relays", "tls"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SyncPush)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
