#include "profile/SkillUpgrade.h"

#include "profile/BuyManager.h"
#include "profile/User.h"
#include "profile/UserSkill.h"

bool SkillUpgrade::Watchable(ItemID skill) {
    const User& user = User::Instance();
    const UserSkill* record = user.GetSkill(skill);
    return record && !record->Unlocked() && user[ItemID::PlayingLevel] + 1 >= record->LevelToUnlock();
}

bool SkillUpgrade::ReadyToUnlock(ItemID skill) {
    const UserSkill* record = User::Instance().GetSkill(skill);
    return record && !record->Unlocked() && record->AdsWatched() >= record->AdsToUnlock();
}

void SkillUpgrade::WatchForUnlock(ItemID skill, const Done& done) {
    if (!Watchable(skill)) {
        if (done) done(false);
        return;
    }
    BuyManager::Instance().Buy(
        {{ItemID::Ads, 1}}, {},
        [skill, done](bool ok) {
            // Counted on the skill the video was for, and only while it is still locked.
            UserSkill* record = User::Instance().GetSkill(skill);
            if (ok && record && !record->Unlocked()) record->SetAdsWatched(record->AdsWatched() + 1);
            if (done) done(ok);
        },
        AdLocation::UnlockSkill);
}

void SkillUpgrade::Unlock(ItemID skill) {
    User& user = User::Instance();
    user.UnlockSkill(skill);
    user.SetNextSkill(user.NextSkill() + 1);
}

bool SkillUpgrade::Upgradable(ItemID skill) {
    const UserSkill* record = User::Instance().GetSkill(skill);
    return record && record->Unlocked() && record->CurrentLevel() < UserSkill::MaxSkillLevel;
}

bool SkillUpgrade::ByVideo(ItemID skill) {
    const User& user = User::Instance();
    const UserSkill* record = user.GetSkill(skill);
    return record && user[ItemID::Gold] < record->GoldUpgrade();
}

void SkillUpgrade::Upgrade(ItemID skill, const Done& done) {
    if (!Upgradable(skill)) {
        if (done) done(false);
        return;
    }
    if (!ByVideo(skill)) {
        const std::int32_t price = User::Instance().GetSkill(skill)->GoldUpgrade();
        BuyManager::Instance().Buy(
            {{ItemID::Gold, static_cast<float>(price)}}, {},
            [skill, done](bool ok) {
                User& user = User::Instance();
                ok = ok && user.GetSkill(skill);
                if (ok) user.UpgradeSkillForGold(skill);
                if (done) done(ok);
            },
            AdLocation::None);
        return;
    }
    BuyManager::Instance().Buy(
        {{ItemID::Ads, 1}}, {},
        [skill, done](bool ok) {
            UserSkill* paid = User::Instance().GetSkill(skill);
            ok = ok && paid;
            if (ok) paid->SetCurrentLevel(paid->CurrentLevel() + kVideoLevels);
            if (done) done(ok);
        },
        AdLocation::AdsUpgradeSkill);
}
