// The save file of a long-time player: 1,000 level entries and 100 promo codes, written the safe
// way (temporary file, flush to the disk, rename, folder flush) and read back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/MainThreadDispatcher.h"
#include "progress/LocalSaveLoadService.h"

namespace {

using namespace Source::Scripts;

// Every value comes from constants or the loop index, with no clock or random source, so each call
// builds the same record and the byte counts of two runs can be compared.
std::shared_ptr<Progress::PlayerProgressData> LongTimePlayer()
{
    auto record = Progress::PlayerProgressData::New("player-1", "7900", "Ира");
    record->WithBalance(123'456)->WithLives(2)->WithLastLifeSpentAt(platform::DateTime::FromUnixSeconds(1'714'558'830));
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    for (int i = 0; i < 1000; ++i) {
        // Ten levels go to a stage: i = 123 gives level "12-3" in "stage-12", so the 1,000 ids
        // stay distinct over 100 stages.
        auto level = Progress::LevelProgressData::New(std::to_string(i / 10) + "-" + std::to_string(i % 10), "stage-" + std::to_string(i / 10));
        level->WithCoinsCollected(i % 37)->WithAttemptsUsed(i % 5);
        level->CollectedCoinsBoxesIds = MakeArray<std::string>({"coins-" + std::to_string(i)});
        level->CollectedLivesBoxesIds = MakeArray<std::string>({"lives-" + std::to_string(i)});
        // Multiples of three stay unpassed, 334 of the 1,000, so both values of the flag are in
        // the file.
        level->IsPassed = i % 3 != 0;
        levels->push_back(level);
    }
    record->WithLevelsProgress(levels);
    auto codes = MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>();
    for (int i = 0; i < 100; ++i) {
        auto code = std::make_shared<Menu::Data::PromoCodeData>();
        code->Id = "promo-" + std::to_string(i);
        // Starting at 100'000 keeps each number at six digits, from 100000 to 100099, so the codes
        // are equally long.
        code->Value = "MORVANE-" + std::to_string(100'000 + i);
        code->ExpireDate = platform::DateTime::FromUnixSeconds(1'800'000'000 + i);
        code->ExternalLink = "https://morvane.example/promo/" + std::to_string(i);
        code->Description = "Скидка 10 % на технику Morvane";
        codes->push_back(code);
    }
    record->WithCollectedPromoCodes(codes);
    return record;
}

// Runs the main thread's queue, as frames would, until the task is done.
template <class T>
void Finish(const platform::Task<T>& task, platform::MainThreadDispatcher& dispatcher)
{
    // Drain runs on the calling thread, and the yield lets the threads doing the file work get on
    // between rounds. The task's result is not read here; callers check the store's status
    // afterwards.
    while (!task.IsCompleted()) {
        dispatcher.Drain();
        std::this_thread::yield();
    }
}

// Both benchmarks share this fixed folder, and an existing one is accepted. Nothing here removes
// it, so the save file outlives the run.
std::filesystem::path BenchFolder()
{
    auto folder = std::filesystem::temp_directory_path() / "morvane-save-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

void SaveFile(benchmark::State& state)
{
    platform::MainThreadDispatcher dispatcher;
    Progress::LocalSaveLoadService store("PlayerDataplayer-1", BenchFolder());
    const auto record = LongTimePlayer();
    // The whole save, to the file flushed; and apart, what the frame that saves pays (the
    // record made into its document), the rest being written beside the frames.
    double frameSeconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto saved = store.SaveProgress(record);
        // The clock is read before Finish, so this sum holds only the time until SaveProgress
        // returns.
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        Finish(saved, dispatcher);
        // The status is read only after Finish, once the task has completed.
        if (store.GetSaveStatus() != Progress::SaveStatus::Successful)
            state.SkipWithError("the save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(store.FilePath()));
    // Mean per save in milliseconds: 0.5 s summed over 250 iterations gives 2.
    state.counters["frame_ms"] = frameSeconds * 1000 / static_cast<double>(state.iterations());
}

void LoadFile(benchmark::State& state)
{
    platform::MainThreadDispatcher dispatcher;
    Progress::LocalSaveLoadService store("PlayerDataplayer-1", BenchFolder());
    // Saving first, outside the timed loop, lets this benchmark run alone, without SaveFile before
    // it.
    auto saved = store.SaveProgress(LongTimePlayer());
    Finish(saved, dispatcher);
    for (auto _ : state) {
        auto loaded = store.LoadProgress();
        // The status is checked as soon as LoadProgress returns, with no Finish between, so the
        // timing has no dispatcher work in it.
        if (store.GetLoadStatus() != Progress::LoadStatus::Successful)
            state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(loaded);
    }
}

} // namespace

BENCHMARK(SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond);
