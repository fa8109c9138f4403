#include "profile/ShopManager.h"

#include <algorithm>

#include "core/GameEvent.h"
#include "profile/TimeSchedule.h"

void ShopManager::Init() {
    std::optional<UserShopData> stored = DataPersistent::ReadDataExist<UserShopData>(Path, true, &report_);
    userShopData = stored ? std::move(*stored) : UserShopData::Fresh();
    Save();
    initialised_ = true;
    ResetIfNewDay();
}

void ShopManager::Save() {
    if (DataPersistent::RefuseSave(report_, refusalLogged_, "shop videos are counted until the game closes"))
        return;
    DataPersistent::SaveData(Path, &userShopData, true);
}

void ShopManager::SetAdsWatchToday(std::int32_t value) {
    userShopData.adsWatchToday = value;
    Save();
}

UserShopItem* ShopManager::GetPack(ItemID id) {
    auto& list = userShopData.listUserShopItem;
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const UserShopItem& item) { return item.id == id; });
    return it == list.end() ? nullptr : &*it;
}

ScheduleTask* ShopManager::TodayTimer() {
    TimeSchedule* timers = TimeSchedule::Instance();
    return timers ? timers->GetScheduleTask(ScheduleID::AdsWatchToday) : nullptr;
}

ScheduleTask* ShopManager::CooldownTimer() {
    TimeSchedule* timers = TimeSchedule::Instance();
    return timers ? timers->GetScheduleTask(ScheduleID::AdsWatchDelay) : nullptr;
}

bool ShopManager::ResetIfNewDay() {
    ScheduleTask* today = TodayTimer();
    if (!today || !today->started || !today->IsFinished()) return false;
    // Only the day's timer starts again: a cooldown begun at this reset would hold the first
    // video of the new day back, with its countdown over a live button.
    SetAdsWatchToday(0);
    today->Start();
    GameEvent::OnShopNotice.Invoke();
    return true;
}

std::int32_t ShopManager::VideosToday() {
    ResetIfNewDay();
    return AdsWatchToday();
}

bool ShopManager::CanClaimVideo() {
    if (VideosToday() >= MaxAdsPerDay) return false;
    const ScheduleTask* cooldown = CooldownTimer();
    return !cooldown || cooldown->IsFinished();
}

void ShopManager::CountVideo() {
    SetAdsWatchToday(std::min(MaxAdsPerDay, AdsWatchToday() + 1));
    if (AdsWatchToday() < MaxAdsPerDay)
        if (ScheduleTask* cooldown = CooldownTimer()) cooldown->Start();
    GameEvent::OnShopNotice.Invoke();
}
