#pragma once
// Remote tuning switches: ad pacing, whether battle skills and bonus levels are offered, whether a
// connection check guards the battle start, and how long the start-up waits for an app-open ad.
// Every key has a built-in default, read until good values arrive, so the game plays the same
// without a network.
//
// One process-wide reader (Main()). The analytics manager starts the fetch once per run
// (FetchDataAsync) from the address in the services settings; the answer is a JSON object of key
// to value (docs/ANALYTICS.md). It comes back through the engine's HTTP client, off the main
// thread, with a timeout, and is applied on the main thread. Each value is checked against its
// key's type and range; one that fails is logged with its key and ignored, the others apply. The
// last good values are kept in "remote-config.json" in the data folder (written atomically) and
// read at the next start, before any fetch, so a run without network starts from them.
// After a failed fetch the values already held (cached ones, or none) stay.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct KeyRemote {
    static constexpr std::string_view LevelShowInter = "level_show_inter";
    static constexpr std::string_view AndroidVersion = "android_version";
    static constexpr std::string_view IosVersion = "ios_version";
    static constexpr std::string_view AndroidVersionDescription = "android_version_description";
    static constexpr std::string_view IosVersionDescription = "ios_version_description";
    static constexpr std::string_view AndroidForceUpdate = "android_force_update";
    static constexpr std::string_view IOSForceUpdate = "ios_force_update";
    static constexpr std::string_view TimeShowInter = "time_show_inter";
    static constexpr std::string_view ShowAOALevel = "show_aoa_level";
    static constexpr std::string_view APPID_IOS = "app_id";
    static constexpr std::string_view APPID_ANDROID = "app_id_android";
    static constexpr std::string_view WaitAOA = "wait_aoa";
    static constexpr std::string_view ShowSkill = "show_skill";
    static constexpr std::string_view ShowBonusLevel = "show_bonus_level";
    static constexpr std::string_view CheckInternet = "check_internet";
};

struct ValueRemote {
    static constexpr int LevelShowInter = 2;
    static constexpr std::string_view VersionCurrent = "0";
    static constexpr std::string_view AndroidVersionDescription = "Fix Bug";
    static constexpr std::string_view IosVersionDescription = "Fix Bug";
    static constexpr bool AndroidForceUpdate = false;
    static constexpr bool IosForceUpdate = false;
    static constexpr int TimeShowInter = 10;
    static constexpr int ShowAOALevel = -1;
    static constexpr int WaitAOA = 6;
    static constexpr std::string_view APPID_IOS = "app_id";
    static constexpr std::string_view APPID_ANDROID = "org.mergelegion.MergeLegion";
    static constexpr bool ShowSkill = true;
    static constexpr bool ShowBonusLevel = true;
    static constexpr bool CheckInternet = false;
};

class FirebaseRemote {
public:
    using Value = std::variant<std::int64_t, bool, std::string>;
    enum class Type { Int, Bool, Text };
    struct Key {
        std::string_view name;
        Type type;
        Value fallback;
        std::int64_t min = 0, max = 0;  // Int: the accepted range; Text: the longest length (max)
    };
    static constexpr std::string_view kCacheFile = "remote-config.json";

    // The fifteen keys, in the order they are handed to the service.
    static const std::vector<Key>& Keys();

    static FirebaseRemote& Main();

    // fetched values have been activated (this run or a cached earlier one); reads go to them only
    // when set.
    std::atomic<bool> IsInit{false};
    // The fetch has finished, successfully or not.
    std::atomic<bool> FetchDone{false};
    // The defaults handed to the service, key by key.
    std::vector<std::pair<std::string, Value>> defaults;

    FirebaseRemote();

    // Where to fetch from (empty: no fetch this run) and how long to wait for the answer.
    std::string address;
    std::chrono::milliseconds timeout{5'000};

    // The values kept by an earlier run, if any. Main thread, before the fetch.
    void LoadCache();
    // One fetch per run; the answer is applied on the main thread when the engine's HTTP client
    // calls back (the game loop pumps it every frame). Nothing happens without an address.
    void FetchDataAsync();
    // Checks and applies a fetched answer; answers false (and applies nothing) when it is not a JSON
    // object. Each refused value is logged naming its key.
    bool ApplyAnswer(std::string_view body);

    std::int32_t GetIntValue(std::string_view key, std::int64_t valueDefault) const;
    float GetFloatValue(std::string_view key, double valueDefault) const;
    std::string GetStringValue(std::string_view key, std::string_view valueDefault) const;
    bool GetBooleanValue(std::string_view key, bool valueDefault) const;

    float GetTimeShowInter() const;
    std::int32_t GetInterFromLevel() const;
    std::int32_t WaitAOA() const;
    bool GetShowSkill() const;
    bool GetShowBonusLevel() const;
    bool GetCheckInternet() const;
    std::string GetVersion() const;
    std::string GetVersionDescription() const;
    bool GetForceUpdate() const;
    std::string GetAppID() const;
    bool isShowAOA() const;

    // Back to no values and no fetch (tests, and each run's start).
    void Reset();

private:
    void FetchComplete(bool ok, long status, std::string_view body, std::string_view error);
    void SaveCache() const;
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    bool fetchStarted_ = false;
};
