#include "battle/LevelBonusPrefab.h"

#include <algorithm>
#include <optional>

#include "battle/GridCreator.h"
#include "core/GameEvent.h"
#include "engine/core/Transform.h"

void LevelBonusPrefab::SpawnDoiHinh(const LevelBonusData& data) {
    const LevelBonusDoiHinh& doiHinh = data.levelBonusDoiHinh;
    const std::optional<ItemID> boss = DoiHinh::StrongestID(doiHinh.quanIDs);
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i)
        SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], doiHinh.quanIDs[i] == boss ? kBossScale : 1.f);
}

MainCharacter* LevelBonusPrefab::SpawnContent(ItemID id, int2 pos, float scale) {
    MainCharacter* unit = LevelPrefab::SpawnContent(id, pos, 1.f);
    if (unit) unit->transform().localScale = {scale, scale, 1.f};
    return unit;
}

void LevelBonusPrefab::Collect(LevelBonusDoiHinh& doiHinh, const CharacterSide* onlySide) const {
    doiHinh.quanIDs = {};
    doiHinh.quanSlots = {};
    for (const auto& ref : allSlots) {
        const Slot* slot = ref.get();
        if (!slot || (onlySide && slot->side() != *onlySide)) continue;
        if (const MainCharacter* unit = slot->content()) {
            doiHinh.quanIDs.push_back(unit->id);
            doiHinh.quanSlots.push_back(slot->position().Clone());
        }
    }
}

void LevelBonusPrefab::SaveDoiHinhOnSide(LevelBonusDoiHinh& doiHinh, CharacterSide side) const {
    Collect(doiHinh, &side);
    GameEvent::OnUserBonusLevelChangedDoiHinh.Invoke();
}

void LevelBonusPrefab::SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh) const { Collect(doiHinh, nullptr); }

void LevelBonusPrefab::LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh) {
    LoadDoiHinh(DoiHinh{doiHinh.quanIDs, doiHinh.quanSlots});
}

void LevelBonusPrefab::SaveData(LevelBonusData& data) const {
    data.level = level;
    SaveDoiHinhAllSide(data.levelBonusDoiHinh);
}
