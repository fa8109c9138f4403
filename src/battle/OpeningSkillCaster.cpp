#include "battle/OpeningSkillCaster.h"

#include <algorithm>

#include "battle/OpeningSkills.h"
#include "core/ContentPoolable.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "units/DmgItem.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/SkillTemplates.h"
#include "units/Skill_BALL.h"

using Vestrel::GameCore::ContentPoolable;

std::int32_t OpeningSkillCaster::SkillDmg(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill ? skill->GetSkillDmg() : 0;
}

void OpeningSkillCaster::CastAll() {
    SkillTemplates::Stock(OpeningSkills::LivingEnemies().size());
    // Their numbers are rendered now, with the units' (GameManager::PrepareBattlePictures).
    std::vector<int> damages;
    for (ItemID id : {ItemID::CAB, ItemID::GUN, ItemID::BALL, ItemID::ICE})
        if (SkillUnlocked(id)) SkillTemplates::Damages(id, SkillDmg(id), damages);
    DmgItem::PrepareNumbers(damages);
    if (SkillUnlocked(ItemID::CAB)) PlaySkillCAB(ItemID::CAB);
    if (SkillUnlocked(ItemID::GUN)) PlaySkillGUN(ItemID::GUN);
    screen_.StartCoroutine(screen_.WaitForStart(1));
    if (SkillUnlocked(ItemID::BALL)) PlaySkillBALL(ItemID::BALL);
}

bool OpeningSkillCaster::SkillUnlocked(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill && skill->unlocked;
}

bool OpeningSkillCaster::PauseSkillUnlocked() {
    return std::ranges::any_of(SkillTable::dictSkillsInfo, [](const SkillInfo& row) {
        // Skill_None heads the table but is not one of the card screen's skills.
        return row.id != ItemID::ICE && row.id != ItemID::Skill_None && SkillUnlocked(row.id);
    });
}

void OpeningSkillCaster::PlaySkillCAB(ItemID id) {
    MainCharacter* target = OpeningSkills::CabTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    const engine::Rect view = screen_.BattleView();
    const engine::Vec3 at{OpeningSkills::EnterX(OpeningSkills::kEmitX, view),
                          target->transform().position().y, 0};
    screen_.skillCasts.push_back({id, at, {}, target, SkillDmg(id)});
    auto* cab = dynamic_cast<SkillCAB*>(ContentPoolable::Emit(id, at));
    if (!cab) return;
    cab->entryX = OpeningSkills::World({OpeningSkills::kCabEntryX, 0, 0}).x;
    cab->exitX = OpeningSkills::LeaveX(OpeningSkills::kExitX, view);
    cab->SetData(screen_.skillCasts.back().dmg, screen_.waitDuration);
}

void OpeningSkillCaster::PlaySkillGUN(ItemID id) {
    MainCharacter* target = OpeningSkills::GunTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    const engine::Rect view = screen_.BattleView();
    const engine::Vec3 at{OpeningSkills::EnterX(OpeningSkills::kGunEmit.x, view),
                          OpeningSkills::GunRoadY(view), 0};
    screen_.skillCasts.push_back({id, at, target->BellyPosition(), target, SkillDmg(id)});
    auto* gun = dynamic_cast<SkillGUN*>(ContentPoolable::Emit(id, at));
    if (!gun) return;
    gun->exitX = OpeningSkills::LeaveX(OpeningSkills::kExitX, view);
    gun->SetData(screen_.skillCasts.back().dmg, screen_.skillCasts.back().aim, screen_.waitDuration);
}

void OpeningSkillCaster::PlaySkillBALL(ItemID id) {
    const OpeningSkills::BallShot shot = OpeningSkills::BallTarget();
    screen_.skillCasts.push_back(
        {id, OpeningSkills::World(shot.start), OpeningSkills::World(shot.aim), nullptr, SkillDmg(id)});
    const SkillCast& cast = screen_.skillCasts.back();
    if (auto* ball = dynamic_cast<Skill_BALL*>(ContentPoolable::Emit(id, cast.emitAt)))
        ball->SetData(cast.dmg, cast.aim, screen_.waitDuration);
}
