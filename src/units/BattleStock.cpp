#include "units/BattleStock.h"

#include <algorithm>
#include <map>

#include "core/ContentPoolable.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Routines.h"
#include "units/MainCharacter.h"

namespace {
// What one unit of an attack has out at once at most, with some room: projectiles in flight (a
// charging shot counts), impacts showing, attack-start effects (the laser's beam shows a second
// one) and damage numbers of those it hits at once.
struct Allowance {
    size_t projectiles, impacts, startEffects, numbers;
};

Allowance AllowanceOf(AttackTaskID task) {
    switch (task) {
        case AttackTaskID::JokerAttackTask:
            return {6, 3, 1, 3};  // three shots a release
        case AttackTaskID::I_AttackTask:
            return {2, 2, 1, 1};
        case AttackTaskID::W_AttackTask:
            return {2, 3, 1, 3};  // through a line of opponents
        case AttackTaskID::V_AttackTask:
            return {2, 2, 2, 2};
        case AttackTaskID::ThorAttackTask:
            return {2, 0, 1, 4};  // a blast, and everyone in its reach
        case AttackTaskID::CharacterAttackTask:
        case AttackTaskID::LAttackTask:
            break;
    }
    return {2, 1, 1, 1};
}

void CountEffects(const CharacterData& data, std::map<ItemID, size_t>& need) {
    for (const AnimInfo& info : data.animInfos)
        for (const AnimData& anim : info.animDatas)
            for (const AnimEffect& effect : anim.effects)
                for (ItemID fx : effect.fxItems) ++need[fx];
}
}  // namespace

void BattleStock::ForBoard(const MainCharacter& caller) {
    // Every unit calls this as the battle starts; the first one on the board stocks for all.
    const auto isUnit = [](const auto& ref) {
        return dynamic_cast<const MainCharacter*>(ref.get()) != nullptr;
    };
    const auto& live = Vestrel::GameCore::ILiveContent::all;
    const auto first = std::find_if(live.begin(), live.end(), isUnit);
    if (first == live.end() || first->get() != &caller) return;
    std::map<ItemID, size_t> need;
    size_t units = 0, projectiles = 0;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>()) {
        const CharacterData* data = unit->data;
        if (!data) continue;
        ++units;
        const Allowance out = AllowanceOf(data->attackTask);
        need[ItemID::DmgItem] += out.numbers;
        need[data->tu_skill_fx] += out.startEffects;
        CountEffects(*data, need);
        const ItemID fired =
            data->attackTask == AttackTaskID::ThorAttackTask ? ItemID::ThorBullet : data->bulletID;
        if (fired == ItemID::None) continue;
        need[fired] += out.projectiles;
        projectiles += out.projectiles;
        if (data->bulletDestroy != ItemID::None) {
            need[data->bulletDestroy] += out.impacts;
        } else {  // one of the two at random
            need[ItemID::Bullet_Destroy_fx_1] += out.impacts;
            need[ItemID::Bullet_Destroy_fx_2] += out.impacts;
        }
    }
    need.erase(ItemID::None);
    for (const auto& [id, count] : need) Vestrel::GameCore::ContentPoolable::Stock(id, count);
    // A routine for every projectile in flight and for every unit's hit or delayed effect on top
    // of what runs now; frames for the first of each kind to reach a new peak. How many kinds of
    // frame there are depends on the compiler's coroutine layout (clang splits a battle's routines
    // over more frame sizes than gcc), hence three a unit.
    engine::Routines::Reserve(engine::Routines::Count() + units + projectiles);
    engine::RoutineFramePool::Reserve(3 * units + projectiles);
}
