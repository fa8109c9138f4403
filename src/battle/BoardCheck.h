#pragma once
// Whether the board a battle scene has built can be fought. A battle is fought only on the board
// its content describes; it is refused when the unit configurations or the level registry did not
// load, when there is no layout to spawn, when the layout has no enemy (a bonus layout also no
// player unit), or when a unit of the layout could not be made (LevelPrefab::MissingUnits; the
// player's own saved units keep their held slots, and the battle goes on without them). A refused battle is
// not started, so it is neither won nor paid, and the board takes no purchase and no drag: the profile keeps
// its level, gold and formation.
//
// GameManager asks once the board is built, logs the reason (which names the file and the field
// at fault) and shows the player the notice below through PopupDoor.
#include <cstdint>
#include <string>

class LevelPrefab;

class BoardCheck {
public:
    // The notice's string-table keys: "ERROR" / "The game's data is damaged: this battle cannot be
    // played. Please reinstall the game." in English.
    static constexpr const char* kNoticeTitle = "notice.error";
    static constexpr const char* kNoticeText = "notice.damaged_data";

    // Why the battle on `board` (none: no layout could be spawned) cannot be fought; empty when it
    // can.
    static std::string Fault(const LevelPrefab* board, bool levelBonus, std::int32_t level);
};
