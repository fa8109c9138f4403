#pragma once
// The player's profile, reached through User::Instance() for the life of the process: the counter
// store keyed by ItemID, hero and skill progress, the saved formation, the unit prices, tutorial
// progress and the settings. It owns the one live UserData, loads it in Init (or creates a new one),
// and writes it whole to "UserDataPath" in the persistent-data folder after every change, through
// DataPersistent (atomic, with a backup copy; a failed save is logged and play goes on with the
// profile in memory).
//
// One player action is one save. A save rewrites the whole file (encode, write, fsync, rename), so
// an action that changes several values (a purchase: gold, price, formation) opens a SaveScope and
// its writes reach the file together when the scope ends; a kill can then never store half of it.
// A reward flight holds its saves with a SaveHold: its coins pay into memory as they land and the
// flight saves once at its end (a payment of owed gold moves the gold and the rest owed together,
// so a kill mid-flight leaves the file owing exactly what it has not paid). Flush writes whatever
// is held (the game's quit).
//
// Every counter change goes through Set, which reports gold earned or spent for a placement to
// analytics, saves and raises OnItemChanged. The defaults every profile must have come from
// "Managers/User" (assets/data/Managers/User.json, `defaultItems`).
//
// Before Init nothing is read from or written to the file. Counters written before Init (tests and
// benchmarks that prepare a profile before the start-up runs) are written again into the profile Init
// loads, so none is lost; nothing else written before Init is kept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/ItemID.h"
#include "data/ItemValue.h"
#include "profile/AdLocation.h"
#include "profile/DataPersistent.h"
#include "profile/DoiHinh.h"
#include "profile/TutID.h"
#include "profile/UserData.h"

class User {
public:
    static constexpr std::string_view UserDataPath = "UserDataPath";
    static constexpr std::string_view kResource = "data/Managers/User.json";

    // The counters every profile must have, with their first values.
    std::vector<ItemValue> defaultItems;

    static User& Instance();

    // Keeps saves back while it lives; a SaveScope or a SaveHold. One left open by a profile that
    // has since been reset does nothing.
    enum class Keeping { Action, Flight };
    template <Keeping kind>
    class SaveKeeper {
    public:
        SaveKeeper();
        ~SaveKeeper();
        SaveKeeper(const SaveKeeper&) = delete;
        SaveKeeper& operator=(const SaveKeeper&) = delete;

    private:
        std::uint64_t generation_;
    };
    // The writes of one action, saved once at the end of the outermost scope (if any was made).
    using SaveScope = SaveKeeper<Keeping::Action>;
    // Saves held while something runs over many frames (a reward flight): its end writes what was
    // held, even while another hold is open; an action scope that ends meanwhile saves too.
    using SaveHold = SaveKeeper<Keeping::Flight>;

    // Throws engine::AssetError naming the file, the entry and the field.
    static std::vector<ItemValue> LoadDefaultItems(std::string_view resource = kResource);

    // Loads the stored profile, or creates and saves a new one; then adds missing defaults. Once
    // the profile is loaded it is never replaced: a second call does nothing.
    void Init();
    // Writes the profile now, or, inside a SaveScope or a SaveHold, once when it ends.
    void Save();
    // Writes a save that a scope or a hold is keeping back, now.
    void Flush();
    bool SavePending() const { return savePending_; }
    // Profile files written by this process since the last reset (tests and benchmarks).
    std::uint64_t SavesWritten() const { return savesWritten_; }
    bool initialised() const { return initialised_; }

    // The counter store. An absent counter reads 0; the placement does not change a read.
    std::int32_t operator[](ItemID id) const { return Get(id); }
    std::int32_t Get(ItemID id, AdLocation location = AdLocation::None) const;
    // Stores the counter, reports gold earned or spent for a placement, sets the analytics user
    // properties of days_playing and PlayingLevel, saves, raises OnItemChanged. No bound applies.
    // A change of Gold is logged ("Gold 1300 -> 1100 at BuyMeele").
    void Set(ItemID id, std::int32_t value, AdLocation location = AdLocation::None);
    // Every gain (or loss) of a counter: the sum saturates at the 32-bit limits instead of wrapping
    // (a wrapped gold balance reads negative and is repaired to 0 at the next start). Then as Set.
    void Add(ItemID id, std::int64_t amount, AdLocation location = AdLocation::None);
    static std::int32_t Saturated(std::int64_t value);
    void Earn(ItemID id, std::int32_t value, AdLocation location);
    void Spend(ItemID id, std::int32_t value, AdLocation location);
    static void LogGold(std::int32_t from, std::int32_t to, AdLocation location);
    // Adds each default whose counter is absent; existing counters keep their values.
    void CheckDefaultItem();

    // A battle result: wins, streak, losses, wins of the current map and the level counter.
    void WinRate(bool iswin);
    std::int32_t GetWinMap(std::int32_t map) const;
    void SetWinMap(std::int32_t map, std::int32_t winCount);

    // The settings are the counters Music, Sound and Vibrate (1 = on). Writing one also reaches the
    // sound player's volume or the haptics switch.
    bool EnableMusic() const { return Get(ItemID::Music) == 1; }
    void SetEnableMusic(bool value);
    bool EnableSound() const { return Get(ItemID::Sound) == 1; }
    void SetEnableSound(bool value);
    bool EnableVibrate() const { return Get(ItemID::Vibrate) == 1; }
    void SetEnableVibrate(bool value);

    // Plain stored values; each setter stores and saves.
    bool TutCompleted() const { return data_.tutCompleted; }
    void SetTutCompleted(bool value) { Store(data_.tutCompleted, value); }
    std::int32_t Map() const { return data_.map; }
    void SetMap(std::int32_t value) { Store(data_.map, value); }
    std::int32_t MapIndex() const { return data_._mapIndex; }
    void SetMapIndex(std::int32_t value) { Store(data_._mapIndex, value); }
    std::int32_t SpriteBossIndex() const { return data_._spriteBossIndex; }
    void SetSpriteBossIndex(std::int32_t value) { Store(data_._spriteBossIndex, value); }
    std::int32_t GoldBuyMeele() const { return data_._goldBuyMeele; }
    void SetGoldBuyMeele(std::int32_t value) { Store(data_._goldBuyMeele, value); }
    std::int32_t GoldBuyRange() const { return data_._goldBuyRange; }
    void SetGoldBuyRange(std::int32_t value) { Store(data_._goldBuyRange, value); }
    std::int32_t SessionCount() const { return data_.sessionCount; }
    void SetSessionCount(std::int32_t value) { Store(data_.sessionCount, value); }
    std::int32_t ThuaSlotRangeAds() const { return data_.thuaSlotRangeAds; }
    void SetThuaSlotRangeAds(std::int32_t value) { Store(data_.thuaSlotRangeAds, value); }
    std::int32_t ThuaSlotMeeleAds() const { return data_.thuaSlotMeeleAds; }
    void SetThuaSlotMeeleAds(std::int32_t value) { Store(data_.thuaSlotMeeleAds, value); }
    bool IsWatchAdsBuyUnit() const { return data_.isWatchAdsBuyUnit; }
    // Not saved on its own: the flag of a video under way reaches the file with its answer's save.
    void SetIsWatchAdsBuyUnit(bool value) { data_.isWatchAdsBuyUnit = value; }
    bool IsOpenPopupCard() const { return data_.isOpenPopupCard; }
    void SetIsOpenPopupCard(bool value) { Store(data_.isOpenPopupCard, value); }

    // The battle reward the lucky spin still owes (UserData::unpaidReward). OweReward records the
    // whole amount (the plain reward when the spin opens, the answered amount when the player
    // chooses) and writes it at once, even inside a scope or a hold, since the coins that pay it may
    // land before the scope ends (an unchanged amount is not written again); PayReward pays part
    // of it: the gold and the rest owed move together, so whichever save comes next a run killed
    // mid-flight leaves owed exactly what has not landed. Init pays what a run left.
    std::int32_t UnpaidReward() const { return data_.unpaidReward; }
    void OweReward(std::int32_t gold);
    // Adds to what is owed (gold paid by a reward flight, owed before its first coin flies) and
    // writes it at once as OweReward does.
    void OweMore(std::int32_t gold);
    // The same with a counter write in the one save (a won level and its reward are never stored
    // apart: a kill between them would pay the reward again for the level played again).
    void OweReward(std::int32_t gold, ItemID id, std::int32_t value);
    void PayReward(std::int32_t gold);

    // The saved formation itself: the board changes its lists, then calls Save.
    DoiHinh& doiHinh() { return data_.doiHinh; }
    // Appends one unit, saves, raises OnDoiHinhChanged.
    void AddContentDoiHinh(ItemID content, int2 pos);

    // A change of selection is stored, announced (OnChangeUsingHero / OnchangeUsingSkill) and
    // saved; selecting the selected one does nothing.
    ItemID UsingHero() const { return data_.usingHero; }
    void SetUsingHero(ItemID value);
    ItemID UsingSkill() const { return data_._usingSkill; }
    void SetUsingSkill(ItemID value);

    bool IsCompletedTutID(TutID tutID) const;
    // Logs "+++++++++++ Complete Tut <name>", appends the step (repeats too) and saves.
    void SetCompletedTutID(TutID tutID);

    // The first record of the tier, or nothing.
    UserHero* GetHero(ItemID id);
    const UserHero* GetHero(ItemID id) const;
    // Owns and selects the hero, then tells the collection it has something new (OnCollectionNotice).
    void UnlockHero(ItemID id);
    // One level more, with whatever the level-up's listeners write, in one save.
    void UpLevelHero(ItemID id);
    // One more evolution: the level cap rises by MaxLevelUpgrade up to AllMaxLevel; raises
    // OnUpStarHero. Saved once, whole, at its end.
    void UpStarHero(ItemID id);

    UserSkill* GetSkill(ItemID id);
    const UserSkill* GetSkill(ItemID id) const;
    void UnlockSkill(ItemID id);
    // Marks the skill's stored one-time unlock flag and saves.
    void OneTimeUnlockSkill(ItemID id);
    void UpgradeSkill(ItemID id);
    // A level bought for gold (the gold itself is the broker's): one level more and the next price
    // a fifth of the base higher, in one save.
    void UpgradeSkillForGold(ItemID id);
    std::int32_t NextSkill() const { return data_.nextSkill; }
    // Not saved on its own: at least the table size wraps to 0, a value below 1 is ignored.
    void SetNextSkill(std::int32_t value);

    // The live record, for reading (tools, tests, the developer panel).
    const UserData& userData() const { return data_; }
    // What Init found when it read the file.
    const DataPersistent::ReadReport& LoadReport() const { return report_; }
    // Whether saves reach the file (false when an unreadable file could not be moved aside).
    bool CanSave() const { return initialised_ && report_.canSave; }

    // Tests: forget the profile as if the process had just started (the next Init reads the file).
    void ResetForTests();

private:
    User();

    template <class T>
    void Store(T& member, T value) {
        member = value;
        Save();
    }

    UserData data_;
    bool initialised_ = false;
    DataPersistent::ReadReport report_;
    bool refusedSaveLogged_ = false;
    // What SaveScope and SaveHold keep back. A reset starts a new generation: a scope or a hold
    // opened before it is then forgotten.
    int scopes_ = 0;
    int holds_ = 0;
    bool savePending_ = false;
    std::uint64_t generation_ = 1;
    std::uint64_t savesWritten_ = 0;

    void Write();
    void Keep(Keeping kind);
    void EndKeeping(Keeping kind, std::uint64_t generation);
};
