#include "units/BattleStock.h"

#include <algorithm>
#include <map>

#include "core/ContentPoolable.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Routines.h"
#include "units/MainCharacter.h"

namespace {
constexpr size_t kProjectilesPerShooter = 2;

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
        ++need[ItemID::DmgItem];
        ++need[data->tu_skill_fx];
        CountEffects(*data, need);
        if (data->bulletID == ItemID::None) continue;
        need[data->bulletID] += kProjectilesPerShooter;
        projectiles += kProjectilesPerShooter;
        if (data->bulletDestroy != ItemID::None) {
            ++need[data->bulletDestroy];
        } else {  // one of the two at random
            ++need[ItemID::Bullet_Destroy_fx_1];
            ++need[ItemID::Bullet_Destroy_fx_2];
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
