// Analytics costs: recording an event on the main thread (the frame's share: format into the queue,
// no allocation), the start of the process with analytics and remote configuration on while the
// network is down against a start with both off (child processes, side by side), and the
// collector's ingest into SQLite on one core.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "SideBySide.h"
#include "collector/EventDb.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "services/AnalyticsStore.h"
#include "support/CountingAllocator.h"
#include "support/HttpTestServer.h"
#include "support/PlatformTestSupport.h"

extern char** environ;

namespace {
using MyGame::AnalyticsLine;
using MyGame::AnalyticsStore;

void BM_RecordEvent(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::test::TempFolder folder;
    engine::AtomicFile::SetSyncEnabled(false);
    AnalyticsStore::Options options;
    options.folder = folder.Path();
    // No rotation during the measurement: the writer then allocates nothing either, so every
    // allocation counted is the recording's.
    options.rotateBytes = std::size_t{1} << 30;
    AnalyticsStore store(options);
    const AnalyticsParam params[] = {AnalyticsParam::Int("level", 12), AnalyticsParam::Int("time", 65)};
    long long allocations = 0, recorded = 0;
    int inBurst = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        benchmark::DoNotOptimize(store.Record(AnalyticsLine::Kind::Event, "level_win", params));
        allocations += AllocationCount() - before;
        ++recorded;
        // A battle records a handful of events; the writer catches up between bursts.
        if (++inBurst == 200) {
            state.PauseTiming();
            store.Flush();
            inBurst = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_event"] = static_cast<double>(allocations) / std::max(1LL, recorded);
    engine::AtomicFile::SetSyncEnabled(true);
}
BENCHMARK(BM_RecordEvent)->Unit(benchmark::kNanosecond)->Iterations(200'000);

// Milliseconds from spawning the game to its exit after the first frame.
double StartOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartToFirstFrameNetworkDown(benchmark::State& state) {
    // The game built beside this program.
    const std::string game =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "merge-legion").string();
    engine::test::TempFolder on, off;
    const std::string down = "http://127.0.0.1:" + std::to_string(engine::test::HttpTestServer::ClosedPort());
    const std::vector<std::string> withServices = {game,
                                                   "--headless",
                                                   "--frames",
                                                   "1",
                                                   "--seed",
                                                   "1",
                                                   "--data-dir",
                                                   on.Path().string(),
                                                   "--collector",
                                                   down + "/events",
                                                   "--remote-config",
                                                   down + "/config"};
    // The game to compare with: another build (ML_BASELINE_GAME, e.g. one from before analytics) or
    // this one with neither service set.
    const char* baseline = std::getenv("ML_BASELINE_GAME");
    const std::vector<std::string> without = {
        baseline ? baseline : game, "--headless", "--frames", "1", "--seed", "1", "--data-dir",
        off.Path().string()};
    StartOnce(withServices);  // first runs make the data folders and warm the caches
    StartOnce(without);
    RunSideBySide(
        state, "off", "ms", 1000, [&] { StartOnce(withServices); }, [&] { StartOnce(without); });
}
BENCHMARK(BM_StartToFirstFrameNetworkDown)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();

void BM_CollectorIngest(benchmark::State& state) {
    engine::test::TempFolder folder;
    collector::EventDb db(folder / "events.sqlite");
    AnalyticsLine line;
    const AnalyticsParam params[] = {AnalyticsParam::Int("level", 12), AnalyticsParam::Int("time", 65)};
    std::uint64_t sequence = 0;
    std::int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string batch;
        for (int i = 0; i < 500; ++i) {
            ++sequence;
            line.Format("0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", sequence,
                        1767400000000 + static_cast<std::int64_t>(sequence), AnalyticsLine::Kind::Event,
                        "level_win", params);
            batch += line.View();
        }
        state.ResumeTiming();
        const auto result = db.Ingest(batch);
        events += result.stored;
    }
    state.counters["events_per_s"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectorIngest)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
