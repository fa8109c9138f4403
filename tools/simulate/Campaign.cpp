#include "Campaign.h"

#include "Scratch.h"

#include <unistd.h>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "core/PopupDoor.h"
#include "data/ItemType.h"
#include "engine/app/Frame.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "profile/LuckySpin.h"
#include "profile/TutID.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupSpin.h"
#include "ui/RewardLayout.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1 / 60.f;
constexpr float kMaxBattle = 180;  // game seconds; a battle still running then is a draw
constexpr float kSettle = 0.5f;    // after the last drag, before Battle: the units glide home
constexpr float kStartWait = 2;    // a bonus level's line starts the battle 0.5 s after it is drawn
constexpr const char* kStateFile = "simulate.json";

// What the board asked the popups for during one battle.
struct Requests {
    std::optional<std::pair<bool, int>> spin;
    std::vector<ItemID> newHeroes;
};
Requests requests;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A seed of its own for each (seed, run, level, try, purpose).
std::uint64_t SeedOf(std::uint64_t seed, int run, int level, int attempt, int purpose) {
    std::uint64_t h = Mix(seed);
    for (const int part : {run, level, attempt, purpose}) h = Mix(h ^ static_cast<std::uint64_t>(part));
    return h;
}

void Step() {
    Scratch::Checkpoint();
    engine::Input::BeginFrame();
    engine::Frame::Step(kStep);
}

// Steps until `done` or `seconds` have passed; the game seconds it took.
template <class Done>
float RunUntil(Done done, float seconds) {
    int frames = 0;
    while (!done() && static_cast<float>(frames) * kStep < seconds) {
        Step();
        ++frames;
    }
    return static_cast<float>(frames) * kStep;
}

// The battle scene loaded afresh, as the game loads it for the next battle.
void LoadBattle(std::uint64_t seed, bool lastWin, bool bonus) {
    Session::Reset(seed);
    requests = {};
    GameManager::isWinning = lastWin;
    GameManager::isPlayLevelBonus = bonus;
    engine::SceneManager::LoadSceneNow("GameScene");
    Step();
}

const std::vector<std::int32_t>& SpinMultipliers() {
    static const std::vector<std::int32_t> muls = [] {
        std::vector<std::int32_t> out;
        for (const char* label : PopupSpin::kLabels) out.push_back(LuckySpin::Multiplier(label).value_or(1));
        return out;
    }();
    return muls;
}

}  // namespace

Campaign::Campaign(const Options& options) : options_(options) {
    PopupDoor::open = [](const PopupRequest& request) {
        if (const auto* spin = std::get_if<SpinRequest>(&request))
            requests.spin = std::pair<bool, int>(spin->isWin, spin->reward);
        else if (const auto* hero = std::get_if<NewCharacterRequest>(&request))
            requests.newHeroes.push_back(hero->hero);
    };
    PopupDoor::notice = [](std::string_view, std::string_view) {};
    // The player watches every video they choose to, to its end.
    VideoAds::showVideoReward = [](AdLocation, const VideoAds::Callback& onSuccess,
                                   const VideoAds::Callback&) {
        if (onSuccess) onSuccess();
    };
}

Campaign::~Campaign() {
    PopupDoor::open = nullptr;
    PopupDoor::notice = nullptr;
    VideoAds::showVideoReward = nullptr;
}

std::int64_t Campaign::Worth(const DoiHinh& formation) {
    std::int64_t worth = 0;
    for (const ItemID id : formation.quanIDs)
        for (const auto* order : {&ItemType::meelesMergeOrder(), &ItemType::rangesMergeOrder()})
            if (const auto it = std::ranges::find(*order, id); it != order->end())
                worth += std::int64_t{1} << (it - order->begin());
    return worth;
}

void Campaign::Open(const fs::path& folder) {
    Session::Reset();  // nothing of the last player's battle hears the next one's profile
    fs::create_directories(folder);
    engine::PersistentData::SetFolder(folder);
    engine::PersistentData::Prepare();
    engine::Prefs::ResetMain();
    // Each run is a player of its own: its profile is read as a new process reads it.
    User& user = User::Instance();
    user.ResetForTests();
    user.Init();
}

Campaign::RunState Campaign::ReadState(const fs::path& folder) const {
    RunState state;
    std::ifstream in(folder / kStateFile);
    if (!in) return state;
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return state;
    state.lastWin = json.value("lastWin", true);
    state.attempts = json.value("attempts", 0);
    state.stuck = json.value("stuck", false);
    state.earned = json.value("earned", std::int64_t{0});
    state.upgradeSpent = json.value("upgradeSpent", std::int64_t{0});
    return state;
}

void Campaign::WriteState(const fs::path& folder, const RunState& state) const {
    const nlohmann::json json = {{"lastWin", state.lastWin},
                                 {"attempts", state.attempts},
                                 {"stuck", state.stuck},
                                 {"earned", state.earned},
                                 {"upgradeSpent", state.upgradeSpent}};
    std::ofstream(folder / kStateFile) << json.dump(1) << "\n";
}

void Campaign::Play(int run, const fs::path& folder, int last) {
    Open(folder);
    RunState state = ReadState(folder);
    User& user = User::Instance();
    while (!state.stuck) {
        const int level = user[ItemID::PlayingLevel];
        if (level > last) break;
        LevelTally& tally = levels_[level];
        if (state.attempts == 0) Arrive(level);
        Player::Rng rng(SeedOf(options_.seed, run, level, state.attempts, 1));
        const int attempt = state.attempts;
        const int videosBefore = videos_;
        const Outcome o = Battle(run, attempt, state, rng, false);
        Count(tally, o, attempt == 0);
        if (o.end == GameState::Win) {
            state.attempts = 0;
            OfferBonus(run, state, rng);
        } else {
            if (++state.attempts >= options_.maxAttempts) {
                state.stuck = true;
                ++tally.stuck;
            }
        }
        tally.videos += videos_ - videosBefore;
    }
    WriteState(folder, state);
}

void Campaign::Probe(int run, const fs::path& folder, int battles) {
    const fs::path copy = Scratch::Folder("probe");
    for (int b = 0; b < battles; ++b) {
        fs::remove_all(copy);
        fs::copy(folder, copy, fs::copy_options::recursive);
        Open(copy);
        RunState state = ReadState(copy);
        if (state.stuck) break;
        User& user = User::Instance();
        const int level = user[ItemID::PlayingLevel];
        LevelTally& tally = levels_[level];
        Arrive(level);
        // Seeds of their own, the same for every layout tried at the level.
        Player::Rng rng(SeedOf(options_.seed, run, level, 1000 + b, 1));
        const int videosBefore = videos_;
        const Outcome o = Battle(run, 1000 + b, state, rng, false);
        Count(tally, o, true);
        tally.videos += videos_ - videosBefore;
    }
    fs::remove_all(copy);
}

void Campaign::Arrive(int level) {
    const User& user = User::Instance();
    LevelTally& tally = levels_[level];
    ++tally.arrivals;
    tally.gold += user[ItemID::Gold];
    tally.worth += static_cast<double>(Worth(user.userData().doiHinh));
    formations_[level] = user.userData().doiHinh;
}

fs::path Campaign::OpenNew(int level) {
    const fs::path folder = Scratch::Folder("new");
    fs::remove_all(folder);
    Open(folder);
    User::Instance().Set(ItemID::PlayingLevel, level);
    return folder;
}

void Campaign::Count(LevelTally& tally, const Outcome& o, bool firstTry) const {
    ++tally.battles;
    tally.seconds += o.seconds;
    tally.survivors += o.playerLeft;
    tally.enemyLeft += o.enemyLeft;
    tally.wins += o.end == GameState::Win;
    tally.draws += o.end == GameState::Playing;
    if (firstTry) tally.firstWins += o.end == GameState::Win;
}

void Campaign::Fight(int level, const DoiHinh& formation, int index) {
    const fs::path folder = OpenNew(level);
    User& user = User::Instance();
    user.doiHinh() = formation;
    user.Save();
    LoadBattle(options_.seed + static_cast<std::uint64_t>(index), true, false);
    GameScene* screen = GameScene::main();
    GameManager* manager = GameManager::Instance();
    Outcome o;
    if (screen && manager) {
        Player::PressBattle(*screen);
        FightOut(*manager, o);
    }
    Count(levels_[level], o, false);
    fs::remove_all(folder);
}

void Campaign::FightBonus(int level, int index) {
    const fs::path folder = OpenNew(level);
    RunState state;
    Player::Rng rng(SeedOf(options_.seed, 0, level, index, 3));
    const Outcome o = Battle(0, index, state, rng, true);
    Count(levels_[level], o, false);
    ++bonus_.played;
    bonus_.wins += o.end == GameState::Win;
    fs::remove_all(folder);
}

void Campaign::FightOut(GameManager& manager, Outcome& o) {
    if (manager.state() == GameState::Playing)
        o.seconds = RunUntil([&] { return manager.state() != GameState::Playing; }, kMaxBattle);
    o.end = manager.state();
    o.playerLeft = GameManager::LivingUnits(CharacterSide::Player);
    o.enemyLeft = GameManager::LivingUnits(CharacterSide::Enemy);
}

void Campaign::Pay(std::int32_t gold, RunState& state) {
    // The spin's answer, paid as its coins pay it: nothing stays owed for the run's next opening.
    User::Instance().OweReward(gold);
    FxClaimItem::PayOwedGold(gold);
    state.earned += gold;
}

Campaign::Outcome Campaign::Battle(int run, int attempt, RunState& state, Player::Rng& rng, bool bonus) {
    User& user = User::Instance();
    const int level = user[ItemID::PlayingLevel];
    LoadBattle(SeedOf(options_.seed, run, level, attempt, bonus ? 2 : 0), state.lastWin, bonus);
    GameScene* screen = GameScene::main();
    GameManager* manager = GameManager::Instance();
    Outcome outcome;
    if (!screen || !manager) return outcome;

    Player player(options_.habits, rng);
    const auto settle = [&] {
        // The new-hero popup of a merge: its gold for a video, offered once the tutorial's two
        // battles are done.
        const bool offered = user.IsCompletedTutID(TutID::Level1) && user.IsCompletedTutID(TutID::Level2);
        for (const ItemID hero : std::exchange(requests.newHeroes, {})) {
            (void)hero;
            if (!offered || !player.Chance(options_.habits.heroVideo)) continue;
            player.CountVideo();
            const std::int32_t gold = PopupNewCharacter::GoldReward(user[ItemID::PlayingLevel]);
            const std::int32_t before = user[ItemID::Gold];
            RewardLayout::PayInInstalments(gold, PopupNewCharacter::kInstalments, {}, {});
            state.earned += user[ItemID::Gold] - before;
        }
    };
    if (bonus) {
        if (!user.IsCompletedTutID(TutID::MergeLine)) user.SetCompletedTutID(TutID::MergeLine);
        player.DrawMergeLine(*manager);
        RunUntil([&] { return manager->state() == GameState::Playing; }, kStartWait);
    } else {
        if (!GameManager::isWinning && player.Chance(options_.habits.chestVideo)) {
            // The chest of the lost battle, paid in as many instalments as its multiplier.
            player.CountVideo();
            const std::int32_t before = user[ItemID::Gold];
            RewardLayout::PayInInstalments(screen->quaGold, screen->randomReward, {}, {});
            state.earned += user[ItemID::Gold] - before;
        }
        player.UnlockSkills();
        state.upgradeSpent += player.Upgrade(state.earned, state.upgradeSpent);
        // The tutorial's two battles, each completed as its battle starts.
        const TutID tutorial = !user.IsCompletedTutID(TutID::Level1)   ? TutID::Level1
                               : !user.IsCompletedTutID(TutID::Level2) ? TutID::Level2
                                                                       : TutID::None;
        if (tutorial == TutID::None) {
            player.Prepare(*screen, *manager, settle);
            state.upgradeSpent += player.SpendWhenFull(*screen);
        } else
            player.Tutorial(*screen, *manager, tutorial == TutID::Level1, settle);
        settle();
        RunUntil([] { return false; }, kSettle);
        if (tutorial != TutID::None) user.SetCompletedTutID(tutorial);
        Player::PressBattle(*screen);
    }
    FightOut(*manager, outcome);
    videos_ += player.videosWatched();
    if (outcome.end != GameState::Win && outcome.end != GameState::Lose) {
        // No end (a draw, or a battle that never started): the player leaves it without a reward.
        state.lastWin = false;
        return outcome;
    }
    state.lastWin = outcome.end == GameState::Win;
    RunUntil([] { return requests.spin.has_value(); }, GameManager::kEndDelay + 1);
    if (requests.spin) {
        std::int32_t reward = outcome.reward = requests.spin->second;
        if (player.Chance(options_.habits.spinVideo)) {
            // Where the needle stops is where it happened to be at the press.
            ++videos_;
            const auto& muls = SpinMultipliers();
            reward *= muls[std::uniform_int_distribution<size_t>(0, muls.size() - 1)(rng)];
        }
        Pay(reward, state);
    }
    return outcome;
}

void Campaign::OfferBonus(int run, RunState& state, Player::Rng& rng) {
    const int level = User::Instance()[ItemID::PlayingLevel];
    if (!PopupSpin::TakeBonusOffer(level)) return;
    ++bonus_.offered;
    Player player(options_.habits, rng);
    if (!PopupBonusLevel::IsFree(level)) {
        if (!player.Chance(options_.habits.bonusVideo)) return;
        ++videos_;
    }
    ++bonus_.played;
    const Outcome o = Battle(run, 0, state, rng, true);
    bonus_.wins += o.end == GameState::Win;
}
