#pragma once
// The tutorial scripts; a completed one is stored in the profile by its number.
enum class TutID : int {
    None = -1,
    Level1 = 0,
    Skill = 1,
    ContinuePlay = 2,
    BackMenu = 3,
    UpgradeLevel = 4,
    Evovle = 5,
    Level2 = 6,
    MergeLine = 7,
};

const char* ToString(TutID id);
