// Hero progress: the step the screens offer, the price check of a level, and the unlock, level and
// evolution operations with their events and saves.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "data/CharacterDataManager.h"

namespace {
using HeroProgress = ProfileFixture;
}

TEST(UserHero, UpgradeTypeFollowsTheHeroTrack) {
    const struct {
        bool unlocked;
        std::int32_t level, curMaxLevel;
        UpgradeType expected;
    } cases[] = {
        {false, 1, 5, UpgradeType::Unlock}, {true, 1, 5, UpgradeType::Level},
        {true, 4, 5, UpgradeType::Level},   {true, 5, 5, UpgradeType::Evolve},
        {true, 6, 10, UpgradeType::Level},  {true, 9, 10, UpgradeType::Level},
        {true, 10, 10, UpgradeType::None},  {true, 9, 9, UpgradeType::None},
    };
    for (const auto& c : cases) {
        UserHero hero(ItemID::Danh_Gan_2);
        hero.unlocked = c.unlocked;
        hero.level = c.level;
        hero.curMaxLevel = c.curMaxLevel;
        EXPECT_EQ(hero.UpgradeType(), c.expected)
            << c.unlocked << " level " << c.level << " of " << c.curMaxLevel;
    }
}

TEST(UserHero, FreshRecordsOwnOnlyTheFirstTiers) {
    for (ItemID tier : {ItemID::Danh_Gan_1, ItemID::Danh_Xa_1})
        EXPECT_TRUE(UserHero(tier).Unlocked()) << tier;
    const UserHero second(ItemID::Danh_Gan_2);
    EXPECT_FALSE(second.Unlocked());
    EXPECT_EQ(second.Level(), 1);
    EXPECT_EQ(second.CurMaxLevel(), 5);
    EXPECT_EQ(second.UpStarCount(), 0);
    EXPECT_EQ(second.enemyLevelUpCount, 1);
    EXPECT_FALSE(second.CanEvolve());
}

// The skins are looks by side and theme: a player's hero never wears the enemy's "alt", whatever
// its evolutions; the winter theme wears "noel"; looks past the first follow the evolutions.
TEST(UserHero, PlayerSkinNeverPicksTheEnemysColourway) {
    using Korvel::Core::Theme;
    const std::vector<std::string> shipped{"alt", "normal", "noel"};
    const struct {
        std::vector<std::string> skins;
        std::int32_t evolutions;
        Theme theme;
        std::int32_t expected;
    } cases[] = {
        {shipped, 0, Theme::Normal, 1},
        {shipped, 1, Theme::Normal, 1},
        {shipped, 7, Theme::Normal, 1},
        {shipped, 0, Theme::Noel, 2},
        {shipped, 3, Theme::Noel, 2},
        {{"normal", "alt"}, 0, Theme::Noel, 0},
        {{"alt", "one", "two"}, 0, Theme::Normal, 1},
        {{"alt", "one", "two"}, 1, Theme::Normal, 2},
        {{"alt", "one", "two"}, 9, Theme::Normal, 2},
        {{"alt", "noel"}, 0, Theme::Normal, 1},
        {{"alt"}, 2, Theme::Normal, 0},
        {{}, 0, Theme::Normal, 0},
    };
    for (const auto& c : cases) {
        SpineData spine;
        spine.skins = c.skins;
        EXPECT_EQ(spine.PlayerSkin(c.evolutions, c.theme), c.expected)
            << c.skins.size() << " skins, " << c.evolutions << " evolutions, theme "
            << static_cast<int>(c.theme);
    }
}

TEST(UserHero, SkinIndexFollowsTheThemeNotTheEnemysLook) {
    const CharacterData& data = *CharacterDataManager::Instance().Get(ItemID::Danh_Gan_1);
    ASSERT_EQ(data.spineData.skins, (std::vector<std::string>{"alt", "normal", "noel"}));
    UserHero hero(ItemID::Danh_Gan_1);
    for (std::int32_t stars = 0; stars <= 3; ++stars) {
        hero.upStarCount = stars;
        EXPECT_EQ(hero.SkinIdx(), 1) << stars << " evolutions";
        EXPECT_EQ(hero.Star(), data.star + stars);
    }
    Korvel::Core::SceneState::theme = Korvel::Core::Theme::Noel;
    EXPECT_EQ(hero.SkinIdx(), 2);
    Korvel::Core::SceneState::theme = Korvel::Core::Theme::Normal;
    hero.id = ItemID::Gold;  // no configuration, no skins
    EXPECT_EQ(hero.SkinIdx(), 0);
}

TEST_F(HeroProgress, CanUpLevelAsksForTheNextLevelsPrice) {
    User& user = Started();
    UserHero& hero = *user.GetHero(ItemID::Danh_Gan_1);
    const CharacterData& data = *CharacterDataManager::Instance().Get(ItemID::Danh_Gan_1);
    const std::int32_t price = data.GetUpgradeRequire(hero.Level() + 1, UpgradeType::Level)[ItemID::Gold];
    ASSERT_GT(price, 0);
    user.Set(ItemID::Gold, price - 1);
    EXPECT_FALSE(hero.CanUpLevel());
    user.Set(ItemID::Gold, price);
    EXPECT_TRUE(hero.CanUpLevel());
    user.Set(ItemID::Gold, 1 << 30);
    EXPECT_FALSE(user.GetHero(ItemID::Danh_Gan_2)->CanUpLevel()) << "a locked hero never levels";
    EXPECT_EQ(user.GetHero(ItemID::Danh_Gan_2)->UpgradeType(), UpgradeType::Unlock);
}

TEST_F(HeroProgress, UnlockSelectsTheHeroAndTellsTheCollection) {
    User& user = Started();
    std::vector<std::string> events;
    GameEvent::OnChangeUsingHero.Add([&](ItemID id) { events.push_back("using " + ToString(id)); });
    GameEvent::OnUnlockHero.Add([&](ItemID id) { events.push_back("unlock " + ToString(id)); });
    GameEvent::OnCollectionNotice.Add([&] { events.push_back("collection"); });
    user.UnlockHero(ItemID::Danh_Gan_3);
    EXPECT_EQ(events, (std::vector<std::string>{"using Danh_Gan_3", "unlock Danh_Gan_3", "collection"}));
    EXPECT_TRUE(user.GetHero(ItemID::Danh_Gan_3)->Unlocked());
    EXPECT_EQ(user.UsingHero(), ItemID::Danh_Gan_3);
    EXPECT_TRUE(Stored().heroes[2].unlocked);

    // Already the selected hero: the selection saves nothing, the unlock still reaches the file.
    user.SetUsingHero(ItemID::Danh_Gan_4);
    user.UnlockHero(ItemID::Danh_Gan_4);
    EXPECT_TRUE(Stored().heroes[3].unlocked);
}

TEST_F(HeroProgress, LevelsAndEvolutionsAreSavedAndAnnounced) {
    User& user = Started();
    std::vector<std::string> events;
    GameEvent::OnUpLevelHero.Add([&](ItemID id) { events.push_back("level " + ToString(id)); });
    GameEvent::OnUpStarHero.Add([&](ItemID id) { events.push_back("star " + ToString(id)); });
    UserHero& hero = *user.GetHero(ItemID::Danh_Xa_1);
    for (int i = 0; i < 4; ++i) user.UpLevelHero(ItemID::Danh_Xa_1);
    EXPECT_EQ(hero.Level(), 5);
    EXPECT_EQ(hero.UpgradeType(), UpgradeType::Evolve);
    const std::uint64_t written = user.SavesWritten();
    user.UpStarHero(ItemID::Danh_Xa_1);
    EXPECT_EQ(user.SavesWritten(), written + 1) << "the count and the cap in one save";
    EXPECT_EQ(hero.UpStarCount(), 1);
    EXPECT_EQ(hero.CurMaxLevel(), 10);
    EXPECT_EQ(hero.UpgradeType(), UpgradeType::Level);
    user.UpStarHero(ItemID::Danh_Xa_1);
    EXPECT_EQ(hero.CurMaxLevel(), 10) << "the cap stays at AllMaxLevel";
    EXPECT_EQ(hero.UpStarCount(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"level Danh_Xa_1", "level Danh_Xa_1", "level Danh_Xa_1",
                                                "level Danh_Xa_1", "star Danh_Xa_1", "star Danh_Xa_1"}));
    EXPECT_EQ(Stored(), user.userData());
    EXPECT_EQ(user.GetHero(ItemID::Gold), nullptr);
}
