#pragma once
// The shop's state (a process-wide singleton on the managers object): the shop videos claimed
// today and the gold packs, kept in their own file "ShopManagerPath", saved whole, atomically and
// sealed after every change (DataPersistent). A damaged file is moved aside and the previous copy
// tried; with no readable copy the shop starts fresh (no video claimed), and the profile and the
// timers are never touched.
//
// The daily limit and the cooldown between videos run on the timers (TimeSchedule: AdsWatchToday
// ends at local midnight, AdsWatchDelay is the cooldown), so they go on across a restart.
//
//     ShopManager::Instance()->Init();                       // once, at start-up, after the timers
//     if (shop->CanClaimVideo()) ... shop->CountVideo();      // on the video's reward
#include <cstdint>
#include <string_view>

#include "core/Singleton.h"
#include "profile/DataPersistent.h"
#include "profile/UserShopData.h"

class ScheduleTask;

class ShopManager : public Singleton<ShopManager> {
public:
    static constexpr std::string_view Path = "ShopManagerPath";
    static constexpr std::int32_t MaxAdsPerDay = UserShopData::MaxAdsPerDay;
    // From this level on the packs pay by the units the battle screen offers.
    static constexpr std::int32_t levelShowMergeGold = 9;

    UserShopData userShopData;

    // Loads the file (or starts fresh), repairs and saves it, and resets the count when a new day
    // began while the game was closed.
    void Init();
    bool initialised() const { return initialised_; }
    void Save();

    std::int32_t AdsWatchToday() const { return userShopData.adsWatchToday; }
    // Stores and saves.
    void SetAdsWatchToday(std::int32_t value);
    // The first record of that pack, or nothing.
    UserShopItem* GetPack(ItemID id);

    // The daily reset: once the day's timer has ended, the count is 0 again and a new day's timer
    // runs. Answers whether it reset (the shop's dot and cell then show the videos again).
    bool ResetIfNewDay();
    // Videos watched today, after the daily reset: what the shop's dot follows.
    std::int32_t VideosToday();
    // A shop video may be claimed now: fewer than MaxAdsPerDay today and no cooldown running.
    bool CanClaimVideo();
    // A shop video has paid: one more today, saved, and the cooldown started while videos are left.
    void CountVideo();

    static ScheduleTask* TodayTimer();
    static ScheduleTask* CooldownTimer();

    // What the last load found (tests, and the save notice).
    const DataPersistent::ReadReport& readReport() const { return report_; }

private:
    bool initialised_ = false;
    bool refusalLogged_ = false;
    DataPersistent::ReadReport report_;
};
