// Cost of the platform's stored-file writes: every profile, timer and preference change rewrites a
// whole file, so these set the price of a counter change. Each runs with and without fsync (the
// latter is the floor the file system gives; the difference is what durability costs).
// Files go to $ML_BENCH_DIR, else the system's temporary folder: a tmpfs there makes fsync free.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"

namespace {
namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("ML_BENCH_DIR");
        const fs::path root = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
        path_ = root / ("ml-platform-bench-" + std::to_string(getpid()));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Median of 5 repetitions (with mean and spread), fsync on and off.
void WithAndWithoutSync(benchmark::internal::Benchmark* bench) {
    bench->ArgName("fsync")->Arg(1)->Arg(0)->Repetitions(5)->ReportAggregatesOnly(true);
    bench->Unit(benchmark::kMicrosecond);
}

void AtomicWrite4KiB(benchmark::State& state) {
    const BenchFolder folder;
    const auto target = folder.Path() / "UserDataPath";
    const std::string bytes(4096, 'x');
    const engine::AtomicFile::Options options{.sync = state.range(0) != 0};
    for (auto _ : state) {
        const auto result = engine::AtomicFile::Write(target, bytes, options);
        if (!result) state.SkipWithError(result.error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(AtomicWrite4KiB)->Apply(WithAndWithoutSync);

void PrefsSetInt(benchmark::State& state) {
    const BenchFolder folder;
    engine::AtomicFile::SetSyncEnabled(state.range(0) != 0);
    engine::Prefs prefs(folder.Path() / "Prefs");
    // A store as a long-played game has it: a bonus-offer flag for every fifth level of a few hundred.
    for (int level = 4; level < 400; level += 5) prefs.SetInt("BossLevel" + std::to_string(level), 1);
    prefs.SetInt("Level Show Popup4", 1);
    int value = 0;
    for (auto _ : state) {
        if (!prefs.SetInt("BossLevel399", value++ & 1)) state.SkipWithError("save failed");
    }
    engine::AtomicFile::SetSyncEnabled(true);
}
BENCHMARK(PrefsSetInt)->Apply(WithAndWithoutSync);

}  // namespace
