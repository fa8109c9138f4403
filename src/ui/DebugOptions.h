#pragma once
// The developer's options offered by the debug console (engine::DebugConsole) in a developer
// build: gold, winning or losing the battle, spawning any unit onto a free slot, ad removal, hiding
// the interface, every hero unlocked, and jumps to any level or bonus level. Like the developer
// panel it only calls what the game's own screens call. Register puts them, with the board's live
// figures (state, level, gold, units on each side), into the console at start-up; a test drives
// them here directly, with no console drawn.
#include <cstdint>

#include "data/ItemID.h"
#include "engine/core/Event.h"
#include "engine/core/SessionReset.h"

namespace engine {
class DebugConsole;
}

// What the tester last chose; back to these at every session.
struct DebugOptionValues {
    ItemID quillonID = ItemID::Danh_Gan_1;
    int level = 0, levelBonus = 0;
};

class DebugOptions {
public:
    static constexpr std::int32_t kGold = 999999999;
    // The console's bounds for the level jumps (the level counter itself knows no upper bound).
    static constexpr int kMaxLevel = 9999;

    // The one shared instance.
    static DebugOptions& Current();

    ItemID quillonID() const { return values_.quillonID; }
    int level() const { return values_.level; }
    int levelBonus() const { return values_.levelBonus; }
    // Raised after any value changes, so the console shows it.
    engine::Event<> changed;

    void Gold();
    // The battle ends as won or lost, as its last death would end it; false (nothing done) when it
    // is decided already, or there is no battle.
    bool WinGame();
    bool LoseGame();
    void SetQuillonID(ItemID id);
    // The chosen unit onto a random free player slot, kept in the saved formation; false when the
    // board is full or there is none.
    bool SpawnQuillon();
    void SkipAdsReward();
    bool HideUI() const;
    void SetHideUI(bool hide);
    // Every ranged tier's hero, then every melee tier's.
    void UnlockFull();
    // Stored, written into the level counter, and the battle scene loaded on it. Below 0 is 0.
    void SetLevel(int value);
    // Stored, handed to the lucky spin's choice of bonus level, and the bonus-level offer opened.
    // Below 0 is 0.
    void SetLevelBonus(int value);

    static void Register(engine::DebugConsole& console);

private:
    DebugOptions() = default;
    bool EndBattle(bool win);
    static inline DebugOptionValues values_;
    static inline const engine::SessionReset resets_{values_};
};
