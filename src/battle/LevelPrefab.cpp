#include "battle/LevelPrefab.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/GridCreator.h"
#include "core/GameEvent.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "profile/User.h"
#include "units/UnitTemplates.h"

namespace {
std::string At(ItemID id, int2 pos) {
    return std::string(ToString(id)) + " at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")";
}
}  // namespace

Slot* LevelPrefab::FindSlot(int2 pos) const {
    for (const auto& ref : allSlots)
        if (Slot* slot = ref.get(); slot && slot->position() == pos) return slot;
    return nullptr;
}

std::optional<ItemID> LevelPrefab::HeldAt(int2 pos) const {
    const auto held = std::ranges::find(held_, pos, &Held::pos);
    return held != held_.end() ? std::optional(held->id) : std::nullopt;
}

void LevelPrefab::SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side) const {
    doiHinh.quanIDs = {};
    doiHinh.quanSlots = {};
    for (const auto& ref : allSlots) {
        const Slot* slot = ref.get();
        if (!slot || slot->side() != side) continue;
        if (const MainCharacter* unit = slot->content()) {
            doiHinh.quanIDs.push_back(unit->id);
            doiHinh.quanSlots.push_back(slot->position().Clone());
        } else if (const std::optional<ItemID> held = HeldAt(slot->position())) {
            doiHinh.quanIDs.push_back(*held);
            doiHinh.quanSlots.push_back(slot->position().Clone());
        }
    }
    if (side != CharacterSide::Player) return;
    User::Instance().Save();
    GameEvent::OnDoiHinhChanged.Invoke();
}

void LevelPrefab::SpawnEnemyData(const LevelData& data) {
    SpawnDoiHinhEnemy(data.doiHinh, data.level);
    SpawnDoiHinh(User::Instance().doiHinh());
}

void LevelPrefab::SpawnDoiHinhEnemy(const DoiHinh& doiHinh, std::int32_t lv) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    // The layout's own level decides, so a random layout beyond the authored ones keeps its boss.
    size_t bossIndex = n;
    if (GridCreator::Instance().GetBossLevelData(lv))
        if (const std::optional<ItemID> boss = DoiHinh::StrongestID(doiHinh.quanIDs))
            bossIndex =
                static_cast<size_t>(std::ranges::find(doiHinh.quanIDs, *boss) - doiHinh.quanIDs.begin());
    for (size_t i = 0; i < n; ++i)
        SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], i == bossIndex ? kBossScale : 1.f);
}

void LevelPrefab::SpawnDoiHinh(const DoiHinh& doiHinh) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i) {
        const int2 pos = doiHinh.quanSlots[i];
        const Slot* slot = FindSlot(pos);
        if (slot && slot->side() != CharacterSide::Player) {
            engine::Log::Warning("Saved unit on an enemy slot left out: " + At(doiHinh.quanIDs[i], pos));
            continue;
        }
        const ItemID id = doiHinh.quanIDs[i];
        Slot* free = FreeSlot(id, pos);
        if (!free || SpawnOn(*free, id, 1.f)) continue;
        // A unit kind whose content failed to load; anything else is no unit, stays out of the
        // saved formation and is no reason to refuse the battle.
        if (!ItemType::IsMeele(id) && !ItemType::IsRange(id)) {
            missing_.pop_back();
            continue;
        }
        held_.push_back({id, pos});
        engine::Log::Warning("Saved unit kept in the formation, its slot held: " + At(id, pos));
    }
}

Slot* LevelPrefab::FreeSlot(ItemID id, int2 pos) const {
    Slot* slot = FindSlot(pos);
    if (!slot) {
        engine::Log::Warning("No slot for " + At(id, pos));
        return nullptr;
    }
    if (slot->content() || IsHeld(pos)) {
        engine::Log::Warning("Slot already taken, unit left out: " + At(id, pos));
        return nullptr;
    }
    return slot;
}

MainCharacter* LevelPrefab::SpawnContent(ItemID id, int2 pos, float scale) {
    Slot* slot = FreeSlot(id, pos);
    return slot ? SpawnOn(*slot, id, scale) : nullptr;
}

MainCharacter* LevelPrefab::SpawnOn(Slot& slot, ItemID id, float scale) {
    const engine::Vec3 at = slot.transform().position() + Slot::kContentOffset;
    MainCharacter* unit = UnitTemplates::Spawn(id, at, slot.side(), scale);
    if (!unit) {
        engine::Log::Warning("No unit template for " + At(id, slot.position()));
        missing_.push_back({id, slot.position()});
        return nullptr;
    }
    slot.SetContent(unit);
    return unit;
}

void LevelPrefab::LoadDoiHinh(const DoiHinh& doiHinh) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i) LoadContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i]);
}

MainCharacter* LevelPrefab::LoadContent(ItemID id, int2 pos) {
    Slot* slot = FreeSlot(id, pos);
    if (!slot) return nullptr;
    MainCharacter* unit = UnitTemplates::SpawnWithoutSetup(id);
    if (!unit) {
        engine::Log::Warning("No unit template for " + At(id, pos));
        return nullptr;
    }
    slot->SetContent(unit);
    return unit;
}

void LevelPrefab::SaveData(LevelData& data) const {
    data.level = level;
    SaveDoiHinh(data.doiHinh, CharacterSide::Enemy);
}
