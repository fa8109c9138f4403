// The catalogue's numbers are stored in profiles and content, so each one is pinned here.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/ContentReader.h"
#include "data/ItemID.h"

namespace {

struct Named {
    ItemID id;
    std::int32_t number;
    const char* name;
};

// Every named value with its number, in value order.
// clang-format off
const Named kCatalogue[] = {
        {ItemID::None, 0, "None"}, {ItemID::Music, 1, "Music"}, {ItemID::Sound, 2, "Sound"},
        {ItemID::Vibrate, 3, "Vibrate"}, {ItemID::LoadingSprite, 4, "LoadingSprite"},
        {ItemID::Win, 5, "Win"}, {ItemID::WinStreak, 6, "WinStreak"}, {ItemID::Lose, 7, "Lose"},
        {ItemID::PlayingLevel, 8, "PlayingLevel"}, {ItemID::Ads, 9, "Ads"}, {ItemID::Gold, 10, "Gold"},
        {ItemID::CardCellView, 11, "CardCellView"}, {ItemID::Fx_Die, 12, "Fx_Die"},
        {ItemID::Fx_Merge, 13, "Fx_Merge"}, {ItemID::HpBar, 14, "HpBar"}, {ItemID::DmgItem, 15, "DmgItem"},
        {ItemID::RemoveAds, 16, "RemoveAds"}, {ItemID::IAP_Count, 17, "IAP_Count"},
        {ItemID::Merge_fx, 18, "Merge_fx"}, {ItemID::ConQua, 19, "ConQua"}, {ItemID::Evolve, 20, "Evolve"},
        {ItemID::HP, 21, "HP"}, {ItemID::Damage, 22, "Damage"}, {ItemID::UI_HeroCell, 23, "UI_HeroCell"},
        {ItemID::Star, 24, "Star"}, {ItemID::HeroBg, 25, "HeroBg"}, {ItemID::HeroKhung, 26, "HeroKhung"},
        {ItemID::Merge_fx_meele, 27, "Merge_fx_meele"}, {ItemID::Merge_fx_range, 28, "Merge_fx_range"},
        {ItemID::Attack_fx_1, 29, "Attack_fx_1"}, {ItemID::Attack_fx_2, 30, "Attack_fx_2"},
        {ItemID::Attack_fx_3, 31, "Attack_fx_3"}, {ItemID::Bullet_Destroy_fx_1, 32, "Bullet_Destroy_fx_1"},
        {ItemID::Bullet_Destroy_fx_2, 33, "Bullet_Destroy_fx_2"}, {ItemID::CanMerge_fx, 34, "CanMerge_fx"},
        {ItemID::day_of_year, 35, "day_of_year"}, {ItemID::days_playing, 36, "days_playing"},
        {ItemID::fx_hoa_giay, 37, "fx_hoa_giay"}, {ItemID::mapBG_1, 38, "mapBG_1"},
        {ItemID::mapBG_2, 39, "mapBG_2"}, {ItemID::mapBG_3, 40, "mapBG_3"},
        {ItemID::A_Die_fx, 41, "A_Die_fx"}, {ItemID::B_Die_fx, 42, "B_Die_fx"},
        {ItemID::G_Die_fx, 43, "G_Die_fx"}, {ItemID::SKillCellView, 44, "SKillCellView"},
        {ItemID::IconImageCell, 45, "IconImageCell"}, {ItemID::AdsSkillWatched, 46, "AdsSkillWatched"},
        {ItemID::mapBG_Noel, 47, "mapBG_Noel"}, {ItemID::PlayingBonusLevel, 48, "PlayingBonusLevel"},
        {ItemID::MergeLineRenderer, 49, "MergeLineRenderer"}, {ItemID::fireworks_fx1, 50, "fireworks_fx1"},
        {ItemID::fireworks_fx2, 51, "fireworks_fx2"}, {ItemID::fireworks_fx3, 52, "fireworks_fx3"},
        {ItemID::fireworks_fx4, 53, "fireworks_fx4"}, {ItemID::fireworks_fx5, 54, "fireworks_fx5"},
        {ItemID::fx_coin, 55, "fx_coin"}, {ItemID::collectionCellView, 56, "collectionCellView"},
        {ItemID::wordImageCell, 57, "wordImageCell"}, {ItemID::itemShopCellView, 58, "itemShopCellView"},
        {ItemID::adsShopCellView, 59, "adsShopCellView"}, {ItemID::Lv10_Tay_fx, 60, "Lv10_Tay_fx"},
        {ItemID::Lv9_Tay_fx, 61, "Lv9_Tay_fx"}, {ItemID::Lv8_Tay_fx, 62, "Lv8_Tay_fx"},
        {ItemID::Lv7_Tay_fx, 63, "Lv7_Tay_fx"}, {ItemID::Lv6_Tay_fx, 64, "Lv6_Tay_fx"},
        {ItemID::Lv5_Tay_fx, 65, "Lv5_Tay_fx"}, {ItemID::Lv4_Tay_fx, 66, "Lv4_Tay_fx"},
        {ItemID::Lv3_Tay_fx, 67, "Lv3_Tay_fx"}, {ItemID::Lv2_Tay_fx, 68, "Lv2_Tay_fx"},
        {ItemID::mapBG_4, 69, "mapBG_4"}, {ItemID::mapBg_5, 70, "mapBg_5"}, {ItemID::mapBg_6, 71, "mapBg_6"},
        {ItemID::Slot_0, 100, "Slot_0"}, {ItemID::Slot_1, 101, "Slot_1"}, {ItemID::Slot_2, 102, "Slot_2"},
        {ItemID::Slot2D, 103, "Slot2D"}, {ItemID::Zombie, 200, "Zombie"}, {ItemID::Mummy, 201, "Mummy"},
        {ItemID::Frank, 202, "Frank"}, {ItemID::Teddy, 203, "Teddy"}, {ItemID::Poppy, 204, "Poppy"},
        {ItemID::Younghee, 205, "Younghee"}, {ItemID::Hunter, 206, "Hunter"}, {ItemID::Saw, 207, "Saw"},
        {ItemID::IT, 208, "IT"}, {ItemID::Ghost_Mask, 209, "Ghost_Mask"},
        {ItemID::Char_End, 210, "Char_End"}, {ItemID::Chest_Monster, 300, "Chest_Monster"},
        {ItemID::Rock_Hurler, 301, "Rock_Hurler"}, {ItemID::Poison_Spider, 302, "Poison_Spider"},
        {ItemID::Spider_Lord, 303, "Spider_Lord"}, {ItemID::Werewolf, 304, "Werewolf"},
        {ItemID::Black_Knight, 305, "Black_Knight"}, {ItemID::Flying_Warrior, 306, "Flying_Warrior"},
        {ItemID::Mad_Queen, 307, "Mad_Queen"}, {ItemID::Fire_Demon, 308, "Fire_Demon"},
        {ItemID::Dark_Dragon, 309, "Dark_Dragon"}, {ItemID::Khung_Long_End, 310, "Khung_Long_End"},
        {ItemID::Arrow, 400, "Arrow"}, {ItemID::Ki_Blast, 401, "Ki_Blast"},
        {ItemID::Rasengan, 402, "Rasengan"}, {ItemID::I_Bullet, 403, "I_Bullet"},
        {ItemID::New_I_Bullet, 404, "New_I_Bullet"}, {ItemID::JokerBullet, 405, "JokerBullet"},
        {ItemID::ThorBullet, 406, "ThorBullet"}, {ItemID::LokiBullet, 407, "LokiBullet"},
        {ItemID::U_Bullet, 408, "U_Bullet"}, {ItemID::SpiderMan_Bullet, 409, "SpiderMan_Bullet"},
        {ItemID::W_Bullet, 410, "W_Bullet"}, {ItemID::LaserBullet, 411, "LaserBullet"},
        {ItemID::LaserLineRenderer, 412, "LaserLineRenderer"}, {ItemID::GUN_Bullet, 413, "GUN_Bullet"},
        {ItemID::Skill_ICE_Hit, 414, "Skill_ICE_Hit"}, {ItemID::StunTask, 415, "StunTask"},
        {ItemID::GUN_Spread_Bullet, 416, "GUN_Spread_Bullet"},
        {ItemID::Level10_Bullet, 417, "Level10_Bullet"}, {ItemID::Level9_bullet, 418, "Level9_bullet"},
        {ItemID::Level8_bullet, 419, "Level8_bullet"}, {ItemID::Level7_bullet, 420, "Level7_bullet"},
        {ItemID::Level6_bullet, 421, "Level6_bullet"}, {ItemID::Level5_bullet, 422, "Level5_bullet"},
        {ItemID::Level4_bullet, 423, "Level4_bullet"}, {ItemID::Level3_bullet, 424, "Level3_bullet"},
        {ItemID::Level2_bullet, 425, "Level2_bullet"}, {ItemID::Kabuto, 500, "Kabuto"},
        {ItemID::A, 501, "A"}, {ItemID::B, 502, "B"}, {ItemID::C, 503, "C"}, {ItemID::D, 504, "D"},
        {ItemID::E, 505, "E"}, {ItemID::F, 506, "F"}, {ItemID::G, 507, "G"}, {ItemID::M, 508, "M"},
        {ItemID::N, 509, "N"}, {ItemID::O, 510, "O"}, {ItemID::P, 511, "P"},
        {ItemID::Melee_End, 512, "Melee_End"}, {ItemID::Enemy_Cung, 600, "Enemy_Cung"},
        {ItemID::I, 601, "I"}, {ItemID::J, 602, "J"}, {ItemID::H, 603, "H"}, {ItemID::K, 604, "K"},
        {ItemID::L, 605, "L"}, {ItemID::S, 606, "S"}, {ItemID::T, 607, "T"}, {ItemID::U, 608, "U"},
        {ItemID::V, 609, "V"}, {ItemID::W, 610, "W"}, {ItemID::Range_End, 611, "Range_End"},
        {ItemID::Map_1, 700, "Map_1"}, {ItemID::Map_End, 701, "Map_End"}, {ItemID::Hero_1, 702, "Hero_1"},
        {ItemID::Hero_End, 703, "Hero_End"}, {ItemID::pack_remove_ads, 800, "pack_remove_ads"},
        {ItemID::pack_buy_unit, 801, "pack_buy_unit"}, {ItemID::pack_gold_1, 802, "pack_gold_1"},
        {ItemID::pack_gold_2, 803, "pack_gold_2"}, {ItemID::pack_gold_3, 804, "pack_gold_3"},
        {ItemID::Iapp_End, 805, "Iapp_End"}, {ItemID::Loki_Bullet_Destroy, 900, "Loki_Bullet_Destroy"},
        {ItemID::I_Bullet_Destroy, 901, "I_Bullet_Destroy"},
        {ItemID::SpiderMan_Bullet_Destroy, 902, "SpiderMan_Bullet_Destroy"},
        {ItemID::V_Hit_fx, 903, "V_Hit_fx"}, {ItemID::Thor_Tu_fx, 1000, "Thor_Tu_fx"},
        {ItemID::Vision_Tu_fx, 1001, "Vision_Tu_fx"}, {ItemID::SpiderMan_Tu_fx, 1002, "SpiderMan_Tu_fx"},
        {ItemID::CAB, 1100, "CAB"}, {ItemID::GUN, 1101, "GUN"}, {ItemID::ICE, 1102, "ICE"},
        {ItemID::BALL, 1103, "BALL"}, {ItemID::Collection_Skill_End, 1104, "Collection_Skill_End"},
        {ItemID::CAB_Skill, 1200, "CAB_Skill"}, {ItemID::GUN_Skill, 1201, "GUN_Skill"},
        {ItemID::Skill_None, 1202, "Skill_None"}, {ItemID::KICK, 1300, "KICK"}, {ItemID::CALL, 1301, "CALL"},
        {ItemID::EGG, 1302, "EGG"}, {ItemID::MATH, 1303, "MATH"}, {ItemID::MANGO, 1304, "MANGO"},
        {ItemID::NINE, 1305, "NINE"}, {ItemID::APPLE, 1306, "APPLE"},
        {ItemID::Danh_Gan_1, 1400, "Danh_Gan_1"}, {ItemID::Danh_Gan_2, 1401, "Danh_Gan_2"},
        {ItemID::Danh_Gan_3, 1402, "Danh_Gan_3"}, {ItemID::Danh_Gan_4, 1403, "Danh_Gan_4"},
        {ItemID::Danh_Gan_5, 1404, "Danh_Gan_5"}, {ItemID::Danh_Gan_6, 1405, "Danh_Gan_6"},
        {ItemID::Danh_Gan_7, 1406, "Danh_Gan_7"}, {ItemID::Danh_Gan_8, 1407, "Danh_Gan_8"},
        {ItemID::Danh_Gan_9, 1408, "Danh_Gan_9"}, {ItemID::Danh_Gan_10, 1409, "Danh_Gan_10"},
        {ItemID::Danh_Gan_End, 1410, "Danh_Gan_End"}, {ItemID::Danh_Xa_1, 1450, "Danh_Xa_1"},
        {ItemID::Danh_Xa_2, 1451, "Danh_Xa_2"}, {ItemID::Danh_Xa_3, 1452, "Danh_Xa_3"},
        {ItemID::Danh_Xa_4, 1453, "Danh_Xa_4"}, {ItemID::Danh_Xa_5, 1454, "Danh_Xa_5"},
        {ItemID::Danh_Xa_6, 1455, "Danh_Xa_6"}, {ItemID::Danh_Xa_7, 1456, "Danh_Xa_7"},
        {ItemID::Danh_Xa_8, 1457, "Danh_Xa_8"}, {ItemID::Danh_Xa_9, 1458, "Danh_Xa_9"},
        {ItemID::Danh_Xa_10, 1459, "Danh_Xa_10"}, {ItemID::Danh_Xa_End, 1460, "Danh_Xa_End"},
};
// clang-format on

}  // namespace

TEST(ItemID, EveryValueKeepsItsNumberAndName) {
    ASSERT_EQ(std::size(kCatalogue), 203u);
    ASSERT_EQ(AllItemIDs().size(), 203u);
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        const Named& row = kCatalogue[i];
        EXPECT_EQ(static_cast<std::int32_t>(row.id), row.number) << row.name;
        EXPECT_EQ(AllItemIDs()[i], row.id) << "value order at " << row.name;
        EXPECT_EQ(ToString(row.id), row.name);
        EXPECT_EQ(ParseItemID(row.name), row.id) << row.name;
        EXPECT_TRUE(IsNamed(row.id)) << row.name;
    }
}

TEST(ItemID, NamesAreUnique) {
    std::set<std::string> names;
    for (ItemID id : AllItemIDs()) EXPECT_TRUE(names.insert(ToString(id)).second) << ToString(id);
}

TEST(ItemID, UnnamedNumbersSurviveAndPrintAsNumbers) {
    // Gaps between ranges, values past the last range and negative ones.
    for (const std::int32_t number : {72, 99, 1350, 1461, -5, 2147483647, -2147483647 - 1}) {
        const auto id = static_cast<ItemID>(number);
        EXPECT_FALSE(IsNamed(id)) << number;
        EXPECT_EQ(static_cast<std::int32_t>(id), number);
        EXPECT_EQ(NameOf(id), "");
        EXPECT_EQ(ToString(id), std::to_string(number));
        EXPECT_EQ(ParseItemID(ToString(id)), id) << number;
        std::ostringstream printed;
        printed << id;
        EXPECT_EQ(printed.str(), std::to_string(number));
    }
}

TEST(ItemID, ParseRejectsWhatNamesNothing) {
    for (const char* text : {"", "gold", "GOLD", " Gold", "Gold ", "Danh_Gan_11", "72x", "2147483648", "-"})
        EXPECT_EQ(ParseItemID(text), std::nullopt) << '"' << text << '"';
}

TEST(ItemID, ContentRoundTripKeepsUnnamedNumbers) {
    // A value read from a file is written back exactly: by name when named, by number otherwise.
    const ContentReader reader("fixture.json");
    for (const auto& [written, expected] : std::vector<std::pair<nlohmann::json, nlohmann::json>>{
             {"Danh_Xa_3", "Danh_Xa_3"}, {1452, "Danh_Xa_3"}, {72, 72}, {-1, -1}}) {
        const ItemID id = reader.ItemOf(written, "entry", "id");
        EXPECT_EQ(nlohmann::json(id), expected) << written;
    }
}
