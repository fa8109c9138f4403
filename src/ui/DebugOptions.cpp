/*
 * Carries out the debug console's options by changing the profile, the battle's state or static
 * switches of other classes, and hooks them up to the console. Register supplies the console's
 * side: its callbacks call the methods on the one shared instance, and its getters and figures
 * read the live values each time they are asked. Setters store the new value before raising
 * changed, so a listener already reads the new one.
 */
#include "ui/DebugOptions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "core/ILiveContent.h"
#include "core/PopupDoor.h"
#include "data/CharacterDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "profile/User.h"
#include "ui/PopupCheat.h"
#include "ui/PopupSpin.h"
#include "units/MainCharacter.h"

namespace {

// The units the console offers: the melee merge order, then the ranged one.
std::vector<ItemID> Units() {
    // The order matters: the console's QuillonID choice is an index into this list, melee units
    // first.
    std::vector<ItemID> ids;
    for (const auto* order : {&CharacterDataManager::Instance().meelesMergerOrder,
                              &CharacterDataManager::Instance().rangesMergerOrder})
        for (const CharacterData& data : *order) ids.push_back(data.id);
    return ids;
}

const char* StateName(GameState state) {
    switch (state) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Win:
            return "Win";
        case GameState::Lose:
            return "Lose";
        case GameState::Popup:
            return "Popup";
    }
    return "?";
}

}  // namespace

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

void DebugOptions::Gold() { User::Instance().Add(ItemID::Gold, kGold); }

bool DebugOptions::EndBattle(bool win) {
    // Through the battle's own end, once: ending it beside the state (as a second call, or a last
    // death after it, would) would pay its reward and count its level twice.
    GameManager* manager = GameManager::Instance();
    if (!manager) return false;
    const GameState state = manager->state();
    // Prepare, Playing and Popup all count as undecided, so the battle can be ended from any of
    // them.
    if (state == GameState::Win || state == GameState::Lose) {
        engine::Log::Info("DebugOptions: the battle is decided already");
        return false;
    }
    manager->SetState(win ? GameState::Win : GameState::Lose);
    return true;
}

bool DebugOptions::WinGame() { return EndBattle(true); }
bool DebugOptions::LoseGame() { return EndBattle(false); }

void DebugOptions::SetQuillonID(ItemID id) {
    values_.quillonID = id;
    changed.Invoke();
}

bool DebugOptions::SpawnQuillon() { return PopupCheat::SpawnPlayerUnit(values_.quillonID); }

void DebugOptions::SkipAdsReward() { User::Instance().Add(ItemID::RemoveAds, 1); }

bool DebugOptions::HideUI() const { return GameManager::hideUI; }

void DebugOptions::SetHideUI(bool hide) {
    GameManager::hideUI = hide;
    changed.Invoke();
}

void DebugOptions::UnlockFull() {
    // Declared before the loop so that it spans all the unlocks, not one at a time.
    const User::SaveScope once;
    User& user = User::Instance();
    for (const auto* order : {&CharacterDataManager::Instance().rangesMergerOrder,
                              &CharacterDataManager::Instance().meelesMergerOrder})
        for (const CharacterData& data : *order) user.UnlockHero(data.id);
}

// The counter starts at zero: 4 here appears as level 5 in the console's level figure, and -3 is
// stored as 0. It is written before the scene is loaded, so the new battle finds it in place.
void DebugOptions::SetLevel(int value) {
    values_.level = std::max(0, value);
    User::Instance().Set(ItemID::PlayingLevel, values_.level);
    changed.Invoke();
    engine::SceneManager::LoadScene("GameScene");
}

void DebugOptions::SetLevelBonus(int value) {
    values_.levelBonus = std::max(0, value);
    // Handed over before the popup is opened, so the offer is made with the chosen level in place.
    PopupSpin::cheatLevelBonus = values_.levelBonus;
    changed.Invoke();
    PopupDoor::Open(PopupID::PopupBonusLevel);
}

void DebugOptions::Register(engine::DebugConsole& console) {
    // The callbacks keep this reference; it stays valid because the instance is a function-local
    // static that lives until the program ends.
    DebugOptions& o = Current();
    console.AddAction("Gold", [&o] { o.Gold(); });
    console.AddAction("WinGame", [&o] { o.WinGame(); });
    console.AddAction("LoseGame", [&o] { o.LoseGame(); });
    std::vector<std::string> names;
    // The labels are listed once, here, while both callbacks below rebuild the ids. An index fits
    // its label only as long as the merge orders stay as they are now, so they have to be filled
    // before Register runs.
    for (ItemID id : Units()) names.push_back(ToString(id));
    console.AddChoice(
        "QuillonID", names,
        [] {
            const std::vector<ItemID> ids = Units();
            const auto it = std::find(ids.begin(), ids.end(), values_.quillonID);
            // -1 tells the console that the chosen unit is in neither merge order.
            return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
        },
        [&o](int index) {
            const std::vector<ItemID> ids = Units();
            // An index outside the list, such as -1, leaves the choice unchanged.
            if (index >= 0 && index < static_cast<int>(ids.size()))
                o.SetQuillonID(ids[static_cast<size_t>(index)]);
        });
    console.AddAction("SpawnQuillon", [&o] { o.SpawnQuillon(); });
    console.AddAction("SkipAdsReward", [&o] { o.SkipAdsReward(); });
    console.AddBool(
        "HideUI", [&o] { return o.HideUI(); }, [&o](bool hide) { o.SetHideUI(hide); });
    console.AddAction("UnlockFull", [&o] { o.UnlockFull(); });
    console.AddInt(
        "Level", [] { return values_.level; }, [&o](int v) { o.SetLevel(v); }, 0, kMaxLevel);
    console.AddInt(
        "LevelBonus", [] { return values_.levelBonus; }, [&o](int v) { o.SetLevelBonus(v); }, 0, kMaxLevel);

    // The board as it stands.
    console.AddFigure("state", [](std::string& out) {
        // Looked up on each call, since battles come and go while the console stays registered.
        const GameManager* manager = GameManager::Instance();
        out = manager ? StateName(manager->state()) : "no battle";
    });
    console.AddFigure("level", [](std::string& out) {
        out = std::to_string(User::Instance()[ItemID::PlayingLevel] + 1);
        if (const GameManager* manager = GameManager::Instance(); manager && manager->isLevelBonus)
            out += " (bonus)";
    });
    console.AddFigure("gold", [](std::string& out) { out = std::to_string(User::Instance()[ItemID::Gold]); });
    console.AddFigure("units", [](std::string& out) {
        out = "mine " + std::to_string(GameManager::LivingUnits(CharacterSide::Player)) + ", enemy " +
              std::to_string(GameManager::LivingUnits(CharacterSide::Enemy)) + ", formation " +
              std::to_string(User::Instance().doiHinh().quanIDs.size());
    });
}
