#pragma once
// Casting the opening skills as the battle starts, for the battle screen (GameScene::ContinueStart,
// and the screen's PlaySkill* forward here): CAB, then GUN, then the screen's ICE routine
// (GameScene::WaitForStart) with a 1 s delay, then BALL, each only when unlocked and the remote
// "show_skill" switch is on.
// Each cast aims through OpeningSkills, is recorded in the screen's skillCasts and sets the screen's
// waitDuration to its own length. The object is a view on the screen, made for one call.
#include "battle/GameScene.h"

class OpeningSkillCaster {
public:
    explicit OpeningSkillCaster(GameScene& screen) : screen_(screen) {}

    // Stocks the skills' items and renders their damage numbers, then casts every unlocked skill.
    void CastAll();
    void PlaySkillCAB(ItemID id);
    void PlaySkillGUN(ItemID id);
    void PlaySkillBALL(ItemID id);
    static bool SkillUnlocked(ItemID id);
    // The skill's damage at its upgrade level in the profile; 0 for a skill the profile lacks.
    static std::int32_t SkillDmg(ItemID id);
    static bool PauseSkillUnlocked();

private:
    GameScene& screen_;
};
