// The profile's stored form and its save, as the game pays for them: a save encodes the whole
// profile and replaces the file (temporary, fsync, rename, backup link); an action saves once. A long-played
// profile: 20 heroes, 5 skills, 15 units in the formation, 40 counters. Goals: encode + decode under
// 50 us, a save without fsync under 0.5 ms; the fsync'd save is what the storage costs on top.
// Median of 5 repetitions; the machine may be shared, so compare ratios within one run.
// Files go to $ML_BENCH_DIR, else the system's temporary folder (a tmpfs there makes fsync free).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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

// A scratch folder holding the long-played profile, loaded; removed again at the end.
class ScratchProfile {
public:
    explicit ScratchProfile(bool sync) {
        const char* chosen = std::getenv("ML_BENCH_DIR");
        folder_ =
            ((chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path()) / "ml-profile-bench-XXXXXX")
                .string();
        if (!mkdtemp(folder_.data())) {
            folder_.clear();
            return;
        }
        engine::Log::SetQuiet(true);
        engine::PersistentData::SetFolder(folder_);
        engine::AtomicFile::SetSyncEnabled(sync);
        const auto stored = UserDataFormat::Encode(LongPlayedProfile());
        engine::AtomicFile::Write(fs::path(folder_) / User::UserDataPath,
                                  {reinterpret_cast<const char*>(stored.data()), stored.size()});
        User::Instance().ResetForTests();
        User::Instance().Init();
    }
    ~ScratchProfile() {
        User::Instance().ResetForTests();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
        engine::Log::SetQuiet(false);
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    bool ready() const { return !folder_.empty(); }

private:
    std::string folder_;
};

// One counter write of the game: encode, atomic replace with backup, OnItemChanged.
void ProfileCounterWriteSave(benchmark::State& state) {
    const ScratchProfile scratch(state.range(0) != 0);
    if (!scratch.ready()) return state.SkipWithError("no scratch folder");
    User& user = User::Instance();
    std::int32_t gold = 0;
    for (auto _ : state) user.Set(ItemID::Gold, ++gold);
    if (!user.CanSave() || user[ItemID::Gold] != gold) state.SkipWithError("the profile did not save");
}
BENCHMARK(ProfileCounterWriteSave)
    ->ArgName("fsync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

namespace {
// The writes of a purchase by gold (the gold, the next price, the unit in the formation), each
// saved on its own (scope:0, as before actions kept their writes together) or in one action's
// SaveScope (scope:1). The CPU column is what the frame of the purchase spends on saving.
void ProfilePurchaseSave(benchmark::State& state) {
    const ScratchProfile scratch(state.range(1) != 0);
    if (!scratch.ready()) return state.SkipWithError("no scratch folder");
    User& user = User::Instance();
    const bool scoped = state.range(0) != 0;
    const std::uint64_t before = user.SavesWritten();
    for (auto _ : state) {
        std::optional<User::SaveScope> action;
        if (scoped) action.emplace();
        user.Add(ItemID::Gold, -288);
        user.SetGoldBuyMeele(user.GoldBuyMeele() + UserData::GoldInc);
        user.AddContentDoiHinh(ItemID::Danh_Gan_1, {0, 0});
        user.doiHinh().quanIDs.pop_back();  // the formation stays its size
        user.doiHinh().quanSlots.pop_back();
    }
    state.counters["writes_per_purchase"] =
        static_cast<double>(user.SavesWritten() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(ProfilePurchaseSave)
    ->ArgNames({"scope", "fsync"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
