#include "profile/UserHero.h"

#include <algorithm>

#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "profile/RangeRepair.h"
#include "profile/User.h"

UserHero::UserHero(ItemID tier)
    : id(tier), unlocked(tier == ItemID::Danh_Gan_1 || tier == ItemID::Danh_Xa_1) {}

const CharacterData* UserHero::Data() const { return CharacterDataManager::Instance().Get(id); }

std::int32_t UserHero::Star() const {
    const CharacterData* data = Data();
    return (data ? data->star : 0) + upStarCount;
}

std::int32_t UserHero::SkinIdx() const {
    const CharacterData* data = Data();
    return data ? data->spineData.PlayerSkin(upStarCount, Korvel::Core::SceneState::theme) : 0;
}

::UpgradeType UserHero::UpgradeType() const {
    if (!unlocked) return ::UpgradeType::Unlock;
    if (level + 1 <= curMaxLevel) return ::UpgradeType::Level;
    if (level + 1 >= AllMaxLevel) return ::UpgradeType::None;
    return ::UpgradeType::Evolve;
}

bool UserHero::CanUpLevel() const {
    if (!unlocked) return false;
    const CharacterData* data = Data();
    if (!data) return false;
    const User& user = User::Instance();
    return data->GetUpgradeRequire(level + 1, ::UpgradeType::Level).IsEnough([&user](ItemID item) {
        return user[item];
    });
}

bool UserHero::CanEvolve() const { return ItemType::IsHero(id) && UpgradeType() == ::UpgradeType::Evolve; }

void UserHero::SetLevel(std::int32_t value) {
    level = value;
    User::Instance().Save();
    GameEvent::OnUpLevelHero.Invoke(id);
}

void UserHero::SetUpStarCount(std::int32_t value) {
    upStarCount = value;
    User::Instance().Save();
}

void UserHero::SetCurMaxLevel(std::int32_t value) {
    curMaxLevel = value;
    User::Instance().Save();
}

void UserHero::SetUnlocked(bool value) {
    unlocked = value;
    User& user = User::Instance();
    // Selecting saves only when the selection changes; the unlock itself must not wait for the
    // next change to reach the file.
    if (user.UsingHero() == id)
        user.Save();
    else
        user.SetUsingHero(id);
    GameEvent::OnUnlockHero.Invoke(id);
}

void UserHero::SetVideoUnlock(std::int32_t value) {
    videoUnlock = value;
    User::Instance().Save();
}

void UserHero::SetEnemyLevelUpCount(std::int32_t value) {
    enemyLevelUpCount = value;
    User::Instance().Save();
}

void UserHero::Repair() {
    const std::string member = "heroes[" + ToString(id) + "].";
    RangeRepair::Clamp(curMaxLevel, StartMaxLevel, AllMaxLevel, member + "curMaxLevel");
    RangeRepair::Clamp(level, StartLevel, AllMaxLevel, member + "level");
    RangeRepair::AtLeast(upStarCount, 0, member + "upStarCount");
}
