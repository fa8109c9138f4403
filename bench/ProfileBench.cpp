// The profile's stored form and its save, as the game pays for them: every counter write encodes the
// whole profile and replaces the file (temporary, fsync, rename, backup link). A long-played
// profile: 20 heroes, 5 skills, 15 units in the formation, 40 counters. Goals: encode + decode under
// 50 us, a save without fsync under 0.5 ms; the fsync'd save is what the storage costs on top.
// Median of 5 repetitions; the machine may be shared, so compare ratios within one run.
// Files go to $ML_BENCH_DIR, else the system's temporary folder (a tmpfs there makes fsync free).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/UserDataFormat.h"

namespace {
namespace fs = std::filesystem;

UserData LongPlayedProfile() {
    UserData d;
    d.Init();
    const auto ids = AllItemIDs();
    for (std::size_t i = 0; i < 40; ++i) d.items[ids[i]] = static_cast<std::int32_t>(1000 + 37 * i);
    d.doiHinh = {};
    for (int k = 0; k < 15; ++k) {
        d.doiHinh.quanIDs.push_back(static_cast<ItemID>((k % 2 ? 1400 : 1450) + k / 2));
        d.doiHinh.quanSlots.push_back({k % 5, k / 5});
    }
    for (int tut : {0, 6, 7}) d.completedTutID.push_back(tut);
    d.winCountMap = {{0, 12}, {1, 4}};
    return d;
}

void ProfileEncode(benchmark::State& state) {
    const UserData d = LongPlayedProfile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = UserDataFormat::Encode(d);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProfileEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ProfileDecode(benchmark::State& state) {
    const auto encoded = UserDataFormat::Encode(LongPlayedProfile());
    for (auto _ : state) benchmark::DoNotOptimize(UserDataFormat::Decode(encoded));
}
BENCHMARK(ProfileDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ProfileEncodeDecode(benchmark::State& state) {
    const UserData d = LongPlayedProfile();
    for (auto _ : state) benchmark::DoNotOptimize(UserDataFormat::Decode(UserDataFormat::Encode(d)));
}
BENCHMARK(ProfileEncodeDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One counter write of the game: encode, atomic replace with backup, OnItemChanged.
void ProfileCounterWriteSave(benchmark::State& state) {
    const char* chosen = std::getenv("ML_BENCH_DIR");
    std::string pattern =
        ((chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path()) / "ml-profile-bench-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    engine::Log::SetQuiet(true);
    engine::PersistentData::SetFolder(pattern);
    engine::AtomicFile::SetSyncEnabled(state.range(0) != 0);
    const auto stored = UserDataFormat::Encode(LongPlayedProfile());
    engine::AtomicFile::Write(fs::path(pattern) / User::UserDataPath,
                              {reinterpret_cast<const char*>(stored.data()), stored.size()});
    User& user = User::Instance();
    user.ResetForTests();
    user.Init();
    std::int32_t gold = 0;
    for (auto _ : state) user.Set(ItemID::Gold, ++gold);
    if (!user.CanSave() || user[ItemID::Gold] != gold) state.SkipWithError("the profile did not save");

    user.ResetForTests();
    engine::AtomicFile::SetSyncEnabled(true);
    engine::PersistentData::Reset();
    engine::Log::SetQuiet(false);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}
BENCHMARK(ProfileCounterWriteSave)
    ->ArgName("fsync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
