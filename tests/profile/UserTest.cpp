// The profile facade: what a new profile holds, loading and repairing a stored one, the counter store
// with its analytics reports, and the setters that must reach the file.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>
#include <optional>

#include "ProfileFixture.h"
#include "core/GameEvent.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "profile/BuyManager.h"
#include "profile/SkillTable.h"
#include "ui/FxClaimItem.h"

namespace {
using Profile = ProfileFixture;

int Saves(const ProfileFixture& f) { return f.log.Count("success!"); }
}  // namespace

TEST_F(Profile, FirstStartCreatesAndSavesANewProfile) {
    User& user = Started();
    EXPECT_EQ(user[ItemID::Gold], 512);
    for (ItemID setting : {ItemID::Music, ItemID::Sound, ItemID::Vibrate})
        EXPECT_EQ(user[setting], 1) << setting;
    EXPECT_EQ(user.SessionCount(), -1);
    EXPECT_EQ(user.GoldBuyMeele(), 288);
    EXPECT_EQ(user.GoldBuyRange(), 288);
    EXPECT_EQ(user.NextSkill(), 1);
    EXPECT_EQ(user.UsingSkill(), ItemID::Skill_None);
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_1);
    EXPECT_EQ(user.doiHinh(), (DoiHinh{{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{4, 0}, {2, 0}}}));

    const UserData& d = user.userData();
    std::vector<ItemID> tiers;
    for (const auto* list : {&CharacterDataManager::Instance().meelesMergerOrder,
                             &CharacterDataManager::Instance().rangesMergerOrder})
        for (const CharacterData& data : *list) tiers.push_back(data.id);
    ASSERT_EQ(tiers.size(), 20u);
    EXPECT_EQ(d.heroIDs, tiers) << "melee merge order first, then ranged";
    ASSERT_EQ(d.heroes.size(), tiers.size());
    for (std::size_t i = 0; i < tiers.size(); ++i) EXPECT_EQ(d.heroes[i], UserHero(tiers[i]));
    ASSERT_EQ(d.skills.size(), SkillTable::dictSkillsInfo.size());
    for (std::size_t i = 0; i < d.skills.size(); ++i)
        EXPECT_EQ(d.skills[i].id, SkillTable::dictSkillsInfo[i].id);

    // Saved at once; the defaults go with the next save.
    UserData stored = Stored();
    EXPECT_EQ(stored.items, (std::map<ItemID, std::int32_t>{{ItemID::Gold, 512}}));
    stored.items = d.items;
    EXPECT_EQ(stored, d);
    EXPECT_TRUE(reports.empty()) << "the starting gold is written without a placement";
}

TEST_F(Profile, InitLoadsTheStoredProfileOnce) {
    UserData d;
    d.Init();
    d.items = {{ItemID::Gold, 999}, {ItemID::Music, 0}};
    d.sessionCount = 4;
    Store(d);
    User& user = Started();
    EXPECT_EQ(user[ItemID::Gold], 999);
    EXPECT_EQ(user.SessionCount(), 4);
    EXPECT_EQ(user[ItemID::Music], 0) << "defaults never change a stored counter";
    EXPECT_EQ(user[ItemID::Sound], 1) << "a missing default is added";

    d.items[ItemID::Gold] = 5;
    Store(d);
    user.Init();
    EXPECT_EQ(user[ItemID::Gold], 999) << "the live profile is never replaced";
}

TEST_F(Profile, CountersWrittenBeforeInitAreKept) {
    User& user = User::Instance();
    user.Set(ItemID::RemoveAds, 1);
    EXPECT_EQ(user[ItemID::RemoveAds], 1);
    EXPECT_FALSE(std::filesystem::exists(ProfileFile())) << "nothing is written before the profile is loaded";
    user.Init();
    EXPECT_EQ(user[ItemID::RemoveAds], 1);
    EXPECT_EQ(user[ItemID::Gold], 512);
    EXPECT_EQ(Stored().items.at(ItemID::RemoveAds), 1);
}

TEST_F(Profile, CounterWritesReportGoldForAPlacement) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        ItemID id;
        std::int32_t before, after;
        AdLocation location;
        std::vector<std::string> expected;
    } cases[] = {
        {ItemID::Gold,
         100,
         100,
         AdLocation::BuyHero,
         {"spend_virtual_currency Gold 0 BuyHero", "user_property total_spent 0"}},
        {ItemID::Gold, 100, 100, AdLocation::None, {}},
        {ItemID::Gold, 100, 350, AdLocation::None, {}},
        {ItemID::Gold,
         100,
         150,
         AdLocation::Spin,
         {"earn_virtual_currency Gold 50 Spin", "user_property total_earn 50"}},
        {ItemID::Gold,
         100,
         40,
         AdLocation::GoldUpLevelHero,
         {"spend_virtual_currency Gold 60 GoldUpLevelHero", "user_property total_spent 60"}},
        {ItemID::Gold,
         kMax,
         -2,
         AdLocation::ShopGold,
         {"spend_virtual_currency Gold " + std::to_string(kMax) + " ShopGold",
          "user_property total_spent " + std::to_string(kMax)}},
        {ItemID::Ads, 0, 3, AdLocation::BuyHero, {}},
        {ItemID::PlayingLevel, 4, 4, AdLocation::None, {"user_property level_reach 4"}},
        {ItemID::days_playing, 2, 3, AdLocation::None, {"user_property days_playing 3"}},
    };
    User& user = Started();
    std::vector<std::pair<ItemID, int>> changed;
    GameEvent::OnItemChanged.Add([&](ItemID id, int value) { changed.emplace_back(id, value); });
    for (const auto& c : cases) {
        user.Set(c.id, c.before);
        reports.clear();
        changed.clear();
        user.Set(c.id, c.after, c.location);
        EXPECT_EQ(reports, c.expected)
            << c.id << " " << c.before << " -> " << c.after << " at " << ToString(c.location);
        EXPECT_EQ(user[c.id], c.after);
        EXPECT_EQ(Stored().items.at(c.id), c.after) << "saved at once";
        EXPECT_EQ(changed, (std::vector<std::pair<ItemID, int>>{{c.id, c.after}}));
    }
}

TEST_F(Profile, TheFirstWriteOfACounterEarnsItsValue) {
    UserData d;
    d.Init();
    Store(d);  // a stored profile without any gold
    User& user = Started();
    user.Set(ItemID::Gold, 30, AdLocation::ConQua);
    EXPECT_EQ(reports, (std::vector<std::string>{"earn_virtual_currency Gold 30 ConQua",
                                                 "user_property total_earn 30"}));
}

TEST_F(Profile, EverySetterReachesTheFile) {
    const struct {
        const char* name;
        void (*set)(User&);
        bool (*stored)(const UserData&);
    } cases[] = {
        {"TutCompleted", [](User& u) { u.SetTutCompleted(true); },
         [](const UserData& d) { return d.tutCompleted; }},
        {"Map", [](User& u) { u.SetMap(3); }, [](const UserData& d) { return d.map == 3; }},
        {"MapIndex", [](User& u) { u.SetMapIndex(5); }, [](const UserData& d) { return d._mapIndex == 5; }},
        {"SpriteBossIndex", [](User& u) { u.SetSpriteBossIndex(2); },
         [](const UserData& d) { return d._spriteBossIndex == 2; }},
        {"GoldBuyMeele", [](User& u) { u.SetGoldBuyMeele(416); },
         [](const UserData& d) { return d._goldBuyMeele == 416; }},
        {"GoldBuyRange", [](User& u) { u.SetGoldBuyRange(544); },
         [](const UserData& d) { return d._goldBuyRange == 544; }},
        {"SessionCount", [](User& u) { u.SetSessionCount(8); },
         [](const UserData& d) { return d.sessionCount == 8; }},
        {"ThuaSlotRangeAds", [](User& u) { u.SetThuaSlotRangeAds(1); },
         [](const UserData& d) { return d.thuaSlotRangeAds == 1; }},
        {"ThuaSlotMeeleAds", [](User& u) { u.SetThuaSlotMeeleAds(2); },
         [](const UserData& d) { return d.thuaSlotMeeleAds == 2; }},
        // The flag of a video under way is not saved on its own: it goes with the answer's save.
        {"IsWatchAdsBuyUnit then Save",
         [](User& u) {
             u.SetIsWatchAdsBuyUnit(true);
             u.Save();
         },
         [](const UserData& d) { return d.isWatchAdsBuyUnit; }},
        {"IsOpenPopupCard", [](User& u) { u.SetIsOpenPopupCard(true); },
         [](const UserData& d) { return d.isOpenPopupCard; }},
        {"SetWinMap", [](User& u) { u.SetWinMap(2, 7); },
         [](const UserData& d) { return d.winCountMap.at(2) == 7; }},
        {"AddContentDoiHinh",
         [](User& u) {
             u.AddContentDoiHinh(ItemID::Danh_Gan_3, {1, 1});
         },
         [](const UserData& d) {
             return d.doiHinh.quanIDs.back() == ItemID::Danh_Gan_3 &&
                    d.doiHinh.quanSlots.back() == int2{1, 1};
         }},
        {"doiHinh then Save",
         [](User& u) {
             u.doiHinh().quanSlots[0] = {0, 1};
             u.Save();
         },
         [](const UserData& d) {
             return d.doiHinh.quanSlots[0] == int2{0, 1};
         }},
        {"UsingHero", [](User& u) { u.SetUsingHero(ItemID::Danh_Xa_1); },
         [](const UserData& d) { return d.usingHero == ItemID::Danh_Xa_1; }},
        {"UsingSkill", [](User& u) { u.SetUsingSkill(ItemID::CAB); },
         [](const UserData& d) { return d._usingSkill == ItemID::CAB; }},
        {"EnableMusic", [](User& u) { u.SetEnableMusic(false); },
         [](const UserData& d) { return d.items.at(ItemID::Music) == 0; }},
    };
    for (const auto& c : cases) {
        User& user = Started();
        c.set(user);
        EXPECT_TRUE(c.stored(Stored())) << c.name;
        EXPECT_EQ(Stored(), user.userData()) << c.name;
        StartOver();
    }
}

TEST_F(Profile, SelectingTheSelectedOneDoesNothing) {
    User& user = Started();
    std::vector<ItemID> heroes, skills;
    GameEvent::OnChangeUsingHero.Add([&](ItemID id) { heroes.push_back(id); });
    GameEvent::OnchangeUsingSkill.Add([&](ItemID id) { skills.push_back(id); });
    const int before = Saves(*this);
    user.SetUsingHero(ItemID::Danh_Gan_1);
    user.SetUsingSkill(ItemID::Skill_None);
    EXPECT_TRUE(heroes.empty());
    EXPECT_TRUE(skills.empty());
    EXPECT_EQ(Saves(*this), before) << "no save";
    user.SetUsingHero(ItemID::Danh_Gan_2);
    user.SetUsingSkill(ItemID::BALL);
    EXPECT_EQ(heroes, std::vector<ItemID>{ItemID::Danh_Gan_2});
    EXPECT_EQ(skills, std::vector<ItemID>{ItemID::BALL});
    EXPECT_EQ(Saves(*this), before + 2);
}

TEST_F(Profile, ATutorialStepCompletedTwiceIsStoredTwice) {
    User& user = Started();
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level1));
    user.SetCompletedTutID(TutID::Level1);
    user.SetCompletedTutID(TutID::Level1);
    EXPECT_TRUE(user.IsCompletedTutID(TutID::Level1));
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level2));
    EXPECT_EQ(Stored().completedTutID, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(log.Count("+++++++++++ Complete Tut Level1"), 2);
}

TEST_F(Profile, WinRateCountsResultsPerMap) {
    User& user = Started();
    user.SetMap(3);
    user.WinRate(true);
    user.WinRate(true);
    user.WinRate(false);
    user.WinRate(true);
    EXPECT_EQ(user[ItemID::Win], 3);
    EXPECT_EQ(user[ItemID::Lose], 1);
    EXPECT_EQ(user[ItemID::WinStreak], 1);
    EXPECT_EQ(user[ItemID::PlayingLevel], 4);
    EXPECT_EQ(user.GetWinMap(3), 3);
    EXPECT_EQ(user.GetWinMap(0), 0);
    EXPECT_EQ(Stored().winCountMap, (std::map<std::int32_t, std::int32_t>{{3, 3}}));
    EXPECT_EQ(reports.back(), "user_property level_reach 4");
}

TEST_F(Profile, SettingsReachTheSoundPlayerAndTheHaptics) {
    SoundManager sound;
    User& user = Started();
    user.SetEnableMusic(false);
    user.SetEnableSound(false);
    user.SetEnableVibrate(false);
    EXPECT_FALSE(user.EnableMusic());
    EXPECT_FALSE(user.EnableSound());
    EXPECT_FALSE(user.EnableVibrate());
    EXPECT_EQ(sound.player().MusicVolume(), 0.0f);
    EXPECT_EQ(sound.player().SoundVolume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::Main().IsEnabled());
    user.SetEnableMusic(true);
    user.SetEnableVibrate(true);
    EXPECT_EQ(sound.player().MusicVolume(), 1.0f);
    EXPECT_TRUE(engine::Haptics::Main().IsEnabled());
    EXPECT_EQ(Stored().items.at(ItemID::Sound), 0);
    user.Set(ItemID::Music, 2);
    EXPECT_FALSE(user.EnableMusic()) << "only 1 means on";
}

// A profile stored before a tier or a skill existed, by a build that left a level and a price at 0.
TEST_F(Profile, LoadingRepairsWhatOlderBuildsStored) {
    UserData old;
    old.Init();
    std::erase_if(old.heroes, [](const UserHero& h) { return h.id == ItemID::Danh_Gan_7; });
    std::erase(old.heroIDs, ItemID::Danh_Gan_7);
    std::erase_if(old.skills, [](const UserSkill& s) { return s.id == ItemID::ICE; });
    UserSkill& cab = *std::find_if(old.skills.begin(), old.skills.end(),
                                   [](const UserSkill& s) { return s.id == ItemID::CAB; });
    cab.currentLevel = 0;
    cab.goldUpgrade = 0;
    old.doiHinh.quanIDs.push_back(ItemID::Danh_Gan_2);  // a unit without its slot
    Store(old);
    const std::string bytes = StoredBytes();

    User& user = Started();
    const UserData& d = user.userData();
    ASSERT_EQ(d.heroes.size(), 20u);
    EXPECT_EQ(d.heroes.back(), UserHero(ItemID::Danh_Gan_7)) << "appended fresh";
    EXPECT_EQ(d.heroIDs, old.heroIDs) << "heroIDs is not repaired";
    ASSERT_EQ(d.skills.size(), 5u);
    EXPECT_EQ(d.skills.back(), UserSkill(ItemID::ICE));
    EXPECT_EQ(user.GetSkill(ItemID::CAB)->CurrentLevel(), 1);
    EXPECT_EQ(user.GetSkill(ItemID::CAB)->GoldUpgrade(), 1000);
    EXPECT_EQ(d.doiHinh.quanIDs.size(), 2u);
    EXPECT_EQ(d.doiHinh.quanSlots.size(), 2u);
    EXPECT_EQ(StoredBytes(), bytes) << "the repair waits for the next change";
    user.Set(ItemID::Gold, 1);
    EXPECT_EQ(Stored(), d);
}

// Values no play reaches, in a file without a checksum to vouch for it (the runtime's own, a hand
// edit): each is repaired or dropped with a warning naming it, never kept.
TEST_F(Profile, LoadingPutsValuesOutOfRangeBack) {
    const struct {
        const char* name;
        std::function<void(UserData&)> damage;
        std::function<void(const UserData&)> check;
        const char* warning;
    } cases[] = {
        {"a slot off the board", [](UserData& d) { d.doiHinh.quanSlots[1].x = 65282; },
         [](const UserData& d) {
             EXPECT_EQ(d.doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Xa_1});
             EXPECT_EQ(d.doiHinh.quanSlots, (std::vector<int2>{{4, 0}}));
         },
         "doiHinh unit Danh_Gan_1 at (65282, 0): off the player's side"},
        {"a slot on the enemy's side", [](UserData& d) { d.doiHinh.quanSlots[0].y = 3; },
         [](const UserData& d) { EXPECT_EQ(d.doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Gan_1}); },
         "at (4, 3): off the player's side"},
        {"two units on one slot", [](UserData& d) { d.doiHinh.quanSlots[1] = d.doiHinh.quanSlots[0]; },
         [](const UserData& d) { EXPECT_EQ(d.doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Xa_1}); },
         "a second unit on that slot"},
        {"more slots than units",
         [](UserData& d) {
             d.doiHinh.quanSlots.push_back({0, 1});
         },
         [](const UserData& d) {
             EXPECT_EQ(d.doiHinh.quanIDs, (std::vector<ItemID>{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}));
             EXPECT_EQ(d.doiHinh.quanSlots, (std::vector<int2>{{4, 0}, {2, 0}})) << "the extra slot goes";
         },
         "2 units for 3 slots"},
        {"a negative counter", [](UserData& d) { d.items[ItemID::Gold] = -16776704; },
         [](const UserData& d) { EXPECT_EQ(d.items.at(ItemID::Gold), 0); },
         "items[Gold]: -16776704 is out of its range, now 0"},
        {"a price below the first price", [](UserData& d) { d._goldBuyRange = -5; },
         [](const UserData& d) { EXPECT_EQ(d._goldBuyRange, UserData::BaseGold); }, "_goldBuyRange: -5"},
        {"a negative count of spare units", [](UserData& d) { d.thuaSlotMeeleAds = -1; },
         [](const UserData& d) { EXPECT_EQ(d.thuaSlotMeeleAds, 0); }, "thuaSlotMeeleAds"},
        {"a hero level past the cap", [](UserData& d) { d.heroes[2].level = 1 << 24; },
         [](const UserData& d) { EXPECT_EQ(d.heroes[2].level, UserHero::AllMaxLevel); },
         "heroes[Danh_Gan_3].level"},
        {"a skill level past 100", [](UserData& d) { d.skills[1].currentLevel = 356; },
         [](const UserData& d) { EXPECT_EQ(d.skills[1].currentLevel, UserSkill::MaxSkillLevel); },
         "skills[CAB].currentLevel: 356"},
        {"a negative unpaid reward", [](UserData& d) { d.unpaidReward = -700; },
         [](const UserData& d) {
             EXPECT_EQ(d.unpaidReward, 0);
             EXPECT_EQ(d.items.count(ItemID::Gold), 0u) << "nothing paid for it";
         },
         "unpaidReward: -700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        engine::Log::ClearCaptured();
        UserData d;
        d.Init();
        c.damage(d);
        Store(d);
        const User& user = Started();
        c.check(user.userData());
        EXPECT_EQ(log.Count(c.warning), 1) << "the warning names the member";
    }
}

TEST_F(Profile, AnItemIDWithoutANameSurvivesALoadAndASave) {
    const auto unnamed = static_cast<ItemID>(72);
    UserData d;
    d.Init();
    d.items[unnamed] = 6;
    d.usingHero = unnamed;
    d.doiHinh.quanIDs[0] = unnamed;
    d.heroIDs.push_back(unnamed);
    Store(d);
    User& user = Started();
    user.Set(ItemID::Gold, 10);
    const UserData stored = Stored();
    EXPECT_EQ(stored.items.at(unnamed), 6);
    EXPECT_EQ(stored.usingHero, unnamed);
    EXPECT_EQ(stored.doiHinh.quanIDs[0], unnamed);
    EXPECT_EQ(stored.heroIDs.back(), unnamed);
}

// Gold near the 32-bit limit stays there, whatever adds to it: a wrapped balance read negative and
// was repaired to 0 at the next start.
TEST_F(Profile, EveryGainSaturatesAtTheLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name;
        ItemID counter;
        std::int32_t start;
        std::function<void()> gain;
    } cases[] = {
        {"a coin of a reward flight", ItemID::Gold, kMax - 10, [] { FxClaimItem::AddGold(50); }},
        {"a payment of the spin's reward", ItemID::Gold, kMax - 10, [] { FxClaimItem::PayOwedGold(5600); }},
        {"a direct gain", ItemID::Gold, kMax - 10,
         [] { User::Instance().Add(ItemID::Gold, std::int64_t{kMax} * 4); }},
        {"a pack granted by the broker", ItemID::IAP_Count, kMax,
         [] {
             BuyManager::Instance().Buy({{ItemID::pack_remove_ads, 0}}, {}, nullptr, AdLocation::RemoveAds);
         }},
        {"a win counted", ItemID::Win, kMax, [] { User::Instance().WinRate(true); }},
        {"a level counted", ItemID::PlayingLevel, kMax, [] { User::Instance().WinRate(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        Started().Set(c.counter, c.start);
        c.gain();
        EXPECT_EQ(User::Instance()[c.counter], kMax);
        User::Instance().ResetForTests();
        EXPECT_EQ(Started()[c.counter], kMax) << "stored so, and kept at the next start";
    }
    // A loss saturates at the other end and is then repaired as any negative counter.
    StartOver();
    User& user = Started();
    user.Set(ItemID::Gold, std::numeric_limits<std::int32_t>::min() + 5);
    user.Add(ItemID::Gold, -100);
    EXPECT_EQ(user[ItemID::Gold], std::numeric_limits<std::int32_t>::min());
}

// The spin's reward is kept in the profile until its coins have landed; what a run left unpaid is
// paid at the next start, and only once.
TEST_F(Profile, AnUnpaidRewardIsPaidAtTheNextStartOnce) {
    const struct {
        const char* name;
        std::int32_t owed;
        std::vector<std::int32_t> landed;  // payments before the run ended
        bool inFlight;                     // paid under a flight's hold, killed before it saved
    } cases[] = {
        {"the spin never answered", 2800, {}, false},
        {"stopped after four coins", 5600, {50, 50, 50, 50}, false},
        {"every coin and the rest landed", 1230, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 730}, false},
        {"nothing owed", 0, {}, false},
        {"killed in the air after four coins", 5600, {50, 50, 50, 50}, true},
        {"killed in the air after every coin", 1230, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 730}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        User& user = Started();
        std::optional<User::SaveHold> flight;
        if (c.inFlight) flight.emplace();
        user.OweReward(c.owed);
        for (const std::int32_t coin : c.landed) FxClaimItem::PayOwedGold(coin);
        const std::int32_t paid = c.inFlight ? 0 : std::accumulate(c.landed.begin(), c.landed.end(), 0);
        EXPECT_EQ(Stored().unpaidReward, c.owed - paid) << "the rest owed is stored with the gold paid";
        EXPECT_EQ(Stored().items.at(ItemID::Gold), 512 + paid);

        user.ResetForTests();  // the kill: the hold, still open, is forgotten
        EXPECT_EQ(Started()[ItemID::Gold], 512 + c.owed);
        EXPECT_EQ(Stored().unpaidReward, 0);
        EXPECT_EQ(log.Count("Paying the last battle's unpaid reward"), c.owed > paid ? 1 : 0);
        user.ResetForTests();
        EXPECT_EQ(Started()[ItemID::Gold], 512 + c.owed) << "not paid twice";
        engine::Log::ClearCaptured();
    }
}

// The writes of an action reach the file together, once; a flight's hold keeps its payments back
// until it ends, but never an action that ends meanwhile, nor a promise of gold.
TEST_F(Profile, ScopesAndHoldsWriteOnceAtTheirEnd) {
    using Hold = std::optional<User::SaveHold>;
    const struct {
        const char* name;
        std::function<void(User&)> run;
        int writes;
    } cases[] = {
        {"nested scopes: one write at the outermost end",
         [](User& u) {
             const User::SaveScope outer;
             u.Set(ItemID::Gold, 1);
             {
                 const User::SaveScope inner;
                 u.SetGoldBuyMeele(416);
             }
             u.AddContentDoiHinh(ItemID::Danh_Gan_1, {0, 0});
         },
         1},
        {"a scope that changes nothing writes nothing", [](User&) { const User::SaveScope idle; }, 0},
        {"a hold writes when it ends",
         [](User& u) {
             Hold hold(std::in_place);
             for (int i = 0; i < 10; ++i) u.Add(ItemID::Gold, 50);
             hold.reset();
         },
         1},
        {"an action that ends during a hold writes at its end",
         [](User& u) {
             Hold hold(std::in_place);
             u.Add(ItemID::Gold, 50);
             {
                 const User::SaveScope purchase;
                 u.SetGoldBuyRange(416);
             }
             hold.reset();  // nothing new since
         },
         1},
        {"overlapping holds: each end writes what is held",
         [](User& u) {
             Hold first(std::in_place), second(std::in_place);
             u.Add(ItemID::Gold, 50);
             first.reset();
             u.Add(ItemID::Gold, 50);
             second.reset();
         },
         2},
        {"a hold ending inside an action leaves the write to the action",
         [](User& u) {
             const User::SaveScope action;
             Hold hold(std::in_place);
             u.Add(ItemID::Gold, 50);
             hold.reset();
         },
         1},
        {"a promise of gold is written at once, an unchanged one not again",
         [](User& u) {
             Hold hold(std::in_place);
             const std::uint64_t at = u.SavesWritten();
             u.OweReward(1300);
             EXPECT_EQ(u.SavesWritten(), at + 1) << "before any coin lands";
             u.OweReward(1300);
             u.OweMore(0);
             hold.reset();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        User& user = Started();
        const int before = Saves(*this);
        const std::uint64_t writtenBefore = user.SavesWritten();
        c.run(user);
        EXPECT_EQ(Saves(*this) - before, c.writes);
        EXPECT_EQ(user.SavesWritten() - writtenBefore, static_cast<std::uint64_t>(c.writes));
        EXPECT_FALSE(user.SavePending());
        if (c.writes > 0) {
            EXPECT_EQ(Stored(), user.userData()) << "everything reached the file";
        }
    }
}

// A scope or a hold left open by a profile that was reset (a test's, or a kill's stand-in) neither
// writes nor throws the counting of the next profile off.
TEST_F(Profile, AScopeOpenAcrossAResetIsForgotten) {
    User& user = Started();
    std::optional<User::SaveScope> stale(std::in_place);
    user.ResetForTests();
    user.Init();
    stale.reset();
    const int before = Saves(*this);
    user.Set(ItemID::Gold, 7);
    EXPECT_EQ(Saves(*this), before + 1) << "the next write is not held back";
    EXPECT_EQ(Stored().items.at(ItemID::Gold), 7);
}
