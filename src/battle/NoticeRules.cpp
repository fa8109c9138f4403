#include "battle/NoticeRules.h"

#include "profile/CollectionManager.h"
#include "profile/ShopManager.h"
#include "profile/SkillTable.h"
#include "profile/User.h"

bool NoticeRules::CardNotice(std::int32_t level) {
    const User& user = User::Instance();
    for (const SkillInfo& info : SkillTable::dictSkillsInfo) {
        if (info.id == ItemID::Skill_None) continue;
        const UserSkill* skill = user.GetSkill(info.id);
        if (skill && skill->unlocked) continue;
        return level >= info.levelToUnlock - 1;
    }
    return false;
}

bool NoticeRules::CollectionNotice() {
    return CollectionManager::HasInstance() && CollectionManager::Instance()->ClaimableCount() > 0;
}

bool NoticeRules::ShopNotice(std::int32_t level, std::int32_t videosToday) {
    return level >= kShopFromLevel && videosToday < kShopVideosPerDay;
}

// Before the shop has loaded (a screen without the start-up) no video has been watched.
std::int32_t NoticeRules::ShopVideosToday() {
    ShopManager* shop = ShopManager::HasInstance() ? ShopManager::Instance() : nullptr;
    return shop && shop->initialised() ? shop->VideosToday() : 0;
}
