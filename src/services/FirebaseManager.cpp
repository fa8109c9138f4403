/*
 * Turns game events into records for the analytics store and into console lines. Start connects
 * the ad-revenue hook at once; a routine then initialises on a later frame, sets the flag and
 * connects the other UserAnalytics hooks. From then on an event raised in a lower layer comes
 * through its hook to a sender here, and most senders pass it to LogEvent, which hands it to the
 * store. AdImpression needs the store but not the flag. OnDestroy disconnects the hooks and clears
 * the flag.
 */
#include "services/FirebaseManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "services/AnalyticsStore.h"
#include "services/FirebaseRemote.h"

namespace MyGame {
namespace {
using P = AnalyticsParam;
using Name = FirebaseManager::EventName;
using Param = FirebaseManager::EventParameter;

void Console(std::string_view line) { engine::Log::Info(line); }
void Banner(std::string_view word) { Console("___________ " + std::string(word) + " ___________"); }
std::int32_t PlayingLevel() { return User::Instance()[ItemID::PlayingLevel]; }
}  // namespace

FirebaseRemote& FirebaseManager::remote() { return FirebaseRemote::Main(); }

void FirebaseManager::Start() {
    // The service's dependency check: the back end opened by the program.
    if (!store) {
        // Returning here leaves the hooks unconnected and the remote configuration unfetched, so
        // its getters keep giving cached or built-in values.
        engine::Log::Error("analytics unavailable: no back end (status UnavailableOther)");
        return;
    }
    // Connected ahead of the other hooks because AdImpression does not wait for the flag: an
    // impression paid before initialisation is still recorded.
    UserAnalytics::onAdImpression = [](std::string_view source, std::string_view unit,
                                       std::string_view format, double value) {
        // The manager is looked up at each call instead of being captured, so the hook keeps no
        // pointer to it.
        if (FirebaseManager* manager = Instance()) manager->AdImpression(source, unit, format, value);
    };
    StartCoroutine(CheckDependencies());
}

engine::Routine FirebaseManager::CheckDependencies() {
    // The check's answer comes back on a later frame, as the service's would: the first frame (and
    // a run that ends with it) does no network work.
    co_await engine::Wait::NextFrame();
    InitializeFirebase();
}

void FirebaseManager::InitializeFirebase() {
    Banner("analytics start");
    Console("analytics run " + std::string(store ? store->RunId() : "none"));
    LogEvent("login", {});  // dropped: the flag is not set yet
    // Set before the hooks below are connected, so that no event coming through them is dropped by
    // the check in LogEvent.
    firebaseInitialized_ = true;
    UserAnalytics::onEvent = [](std::string_view name, std::span<const AnalyticsParam> params) {
        if (FirebaseManager* manager = Instance()) {
            // Level events are recognised by name and their parameters read by position: the level
            // first, then the seconds. Going through LevelStart and LevelEnd gives them their
            // console lines. A level_win with a single parameter fails the size test and is
            // recorded just as it came.
            if (name == Name::level_start && !params.empty()) return manager->LevelStart(params[0].number);
            if ((name == Name::level_win || name == Name::level_lose) && params.size() >= 2)
                return manager->LevelEnd(name == Name::level_win, static_cast<std::int32_t>(params[0].number),
                                         params[1].number);
            manager->LogEvent(name, params);
        }
    };
    UserAnalytics::onEarnVirtualCurrency = [](ItemID item, int amount, std::string_view placement) {
        if (FirebaseManager* manager = Instance()) manager->EarnVirtualCurrency(item, amount, placement);
    };
    UserAnalytics::onSpendVirtualCurrency = [](ItemID item, int amount, std::string_view placement) {
        if (FirebaseManager* manager = Instance()) manager->SpendVirtualCurrency(item, amount, placement);
    };
    UserAnalytics::onUserProperty = [](std::string_view name, std::string_view value) {
        if (FirebaseManager* manager = Instance()) manager->UserProperty(name, value);
    };
    UserAnalytics::onIapPurchased = [](ItemID pack) {
        if (FirebaseManager* manager = Instance()) manager->IapPurchased(pack);
    };
    // Does nothing when no address is set or a fetch has already been started.
    remote().FetchDataAsync();
}

void FirebaseManager::OnDestroy() {
    // A store alone is reason enough to disconnect: Start connects the ad hook before the flag is
    // set, so a manager destroyed in between still has one to remove.
    if (firebaseInitialized_ || store) UserAnalytics::Disconnect();
    firebaseInitialized_ = false;
}

bool FirebaseManager::LogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    // False here means not initialised or no back end; past this check the answer is the store's
    // own, which is false when its queue dropped the line.
    if (!firebaseInitialized_ || !store) return false;
    return store->Record(AnalyticsLine::Kind::Event, name, params);
}

void FirebaseManager::UserProperty(std::string_view name, std::string_view value, std::string_view) {
    if (!firebaseInitialized_ || !store) return;
    // A property is a record of its own kind: the property's name becomes the record's name, and
    // its content the single parameter "value".
    const AnalyticsParam params[] = {P::Text("value", value)};
    store->Record(AnalyticsLine::Kind::Property, name, params);
}

void FirebaseManager::AdImpression(std::string_view source, std::string_view unit, std::string_view format,
                                   double value) {
    // Calls the store directly, because LogEvent would refuse the record until the flag is set.
    if (!store) return;
    const AnalyticsParam params[] = {P::Text("ad_platform", kAdPlatform), P::Text("ad_source", source),
                                     P::Text("ad_unit_name", unit),       P::Text("ad_format", format),
                                     P::Real(Param::value, value),        P::Text("currency", "USD")};
    store->Record(AnalyticsLine::Kind::Event, Name::ad_impression, params);
}

void FirebaseManager::LevelStart(std::int32_t level) {
    Console("___________ start_level ___________");
    LogEvent(Name::level_start, {P::Int(Param::level, level)});
}

void FirebaseManager::LevelEnd(bool win, std::int32_t level, std::int64_t seconds) {
    // A loss is recorded without a console line. For example, LevelEnd(true, 12, 95) prints the
    // banner and records level_win with level 12 and time 95.
    if (win) Banner(Name::level_win);
    LogEvent(win ? Name::level_win : Name::level_lose,
             {P::Int(Param::level, level), P::Int(Param::time, seconds)});
}

void FirebaseManager::RewardedVideoShow(std::string_view placement) {
    // Read once, so the console line and the event carry the same level.
    const std::int32_t level = PlayingLevel();
    Banner("videoAds");
    Console("location: " + std::string(placement) + " level " + std::to_string(level));
    LogEvent(Name::rewarded_video_show, {P::Int(Param::level, level), P::Text(Param::placement, placement)});
    // One showing makes two records: the event with its parameters, then an attribution record
    // with the same name and none.
    Attribution(Name::rewarded_video_show);
}

void FirebaseManager::InterstitialShow(std::string_view placement) {
    Banner("showInter");
    LogEvent(Name::Interstitial_show,
             {P::Int(Param::level, PlayingLevel()), P::Text(Param::placement, placement)});
    Attribution(Name::Interstitial_show);
}

void FirebaseManager::Attribution(std::string_view name) {
    if (firebaseInitialized_ && store) store->Record(AnalyticsLine::Kind::Attribution, name, {});
}

void FirebaseManager::EarnVirtualCurrency(ItemID item, std::int32_t value, std::string_view placement) {
    // Returns before the console lines as well, so a gain with this placement leaves no trace in
    // the log or the store.
    if (placement == "None") return;
    const std::string itemName = ToString(item);
    Banner(Name::earn_virtual_currency);
    Console("itemsID: " + itemName);
    Console("value: " + std::to_string(value));
    Console("location: " + std::string(placement));
    LogEvent(Name::earn_virtual_currency, {P::Text(Param::item_id, itemName), P::Int(Param::value, value),
                                           P::Text(Param::placement, placement)});
}

// Has no placement filter: a spend placed at "None" is recorded, where EarnVirtualCurrency would
// skip it.
void FirebaseManager::SpendVirtualCurrency(ItemID item, std::int32_t value, std::string_view placement) {
    const std::string itemName = ToString(item);
    Banner(Name::spend_virtual_currency);
    Console("item_id: " + itemName);
    Console("value: " + std::to_string(value));
    Console("location: " + std::string(placement));
    LogEvent(Name::spend_virtual_currency, {P::Text(Param::item_id, itemName), P::Int(Param::value, value),
                                            P::Text(Param::placement, placement)});
}

void FirebaseManager::IapPurchased(ItemID pack) {
    const std::string packName = ToString(pack);
    const std::int32_t level = PlayingLevel();
    Banner(Name::iapPurchased);
    Console("item_id: " + packName + "\nlevel: " + std::to_string(level));
    LogEvent(Name::iapPurchased, {P::Text(Param::item_id, packName), P::Int(Param::level, level)});
}

void FirebaseManager::TutorialBegin() {
    Banner(Name::tutorial_begin);
    LogEvent(Name::tutorial_begin, {});
}

void FirebaseManager::TutorialComplete() {
    Banner(Name::tutorial_complete);
    LogEvent(Name::tutorial_complete, {});
}

void FirebaseManager::winrate(std::int32_t level, bool status, std::int32_t firstWinCount) {
    // The numbers go out as text here, unlike the level in the other events. winrate(7, true, 3)
    // records level "7", status "win" and firstWinCount "3", while the console shows the status as
    // "True".
    const std::string levelText = std::to_string(level), countText = std::to_string(firstWinCount);
    Console("___________ winrate ___________" + levelText);
    Console("level: " + levelText);
    Console(std::string("status: ") + (status ? "True" : "False"));
    Console("firstWinCount: " + countText);
    LogEvent(Name::winrate,
             {P::Text(Param::level, levelText), P::Text(Param::status, status ? "win" : "lose"),
              P::Text(Param::firstWinCount, countText)});
}

}  // namespace MyGame
