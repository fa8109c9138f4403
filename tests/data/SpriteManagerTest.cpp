#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/SceneState.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "data/SpriteManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using Korvel::Core::SceneState;
using Korvel::Core::Theme;

namespace {

SpriteManager Fixture() {
    return SpriteManager::FromJson(nlohmann::json::parse(R"({"itemSprites": [
        {"ID": "Star", "sprite": "star0.svg", "others": ["star1.svg", "star2.svg"]},
        {"ID": "Gold", "sprite": "gold.svg", "others": []},
        {"ID": "Danh_Gan_1", "sprite": "melee1.svg", "others": ["melee1_noel.svg"]},
        {"ID": "Danh_Gan_1", "sprite": "shadowed.svg", "others": ["shadowed_noel.svg"]},
        {"ID": "Ads", "others": ["ads_alt.svg"]},
        {"ID": 72, "sprite": "unnamed.svg"}
    ]})"),
                                   "fixture.json");
}

std::optional<std::string_view> Pic(const char* name) { return std::string_view(name); }

class ThemeGuard {
public:
    explicit ThemeGuard(Theme theme) : saved_(SceneState::theme) { SceneState::theme = theme; }
    ~ThemeGuard() { SceneState::theme = saved_; }

private:
    Theme saved_;
};

}  // namespace

TEST(SpriteManager, GetSpriteByIndex) {
    const SpriteManager table = Fixture();
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    const std::tuple<ItemID, int, std::optional<std::string_view>> cases[] = {
        {ItemID::Star, 0, Pic("star0.svg")},
        {ItemID::Star, 1, Pic("star1.svg")},
        {ItemID::Star, 2, Pic("star2.svg")},
        {ItemID::Star, 3, std::nullopt},  // past the alternatives: the caller's mistake, logged
        {ItemID::Star, -1, std::nullopt},
        {ItemID::Danh_Gan_1, 0, Pic("melee1.svg")},  // the first row with the ID wins
        {ItemID::Ads, 0, std::nullopt},              // a row without a main picture
        {static_cast<ItemID>(72), 0, Pic("unnamed.svg")},
        {ItemID::HP, 0, std::nullopt},  // no row
    };
    for (const auto& [id, index, picture] : cases)
        EXPECT_EQ(table.GetSprite(id, index), picture) << id << " " << index;
    EXPECT_TRUE(engine::Log::Contains("Sprite Star has no picture 3"));
    engine::Log::SetCapture(false);
}

TEST(SpriteManager, ThemedAndOtherPictures) {
    const SpriteManager table = Fixture();
    {
        ThemeGuard normal(Theme::Normal);
        EXPECT_EQ(table.GetSpriteTheme(ItemID::Danh_Gan_1), Pic("melee1.svg"));
        EXPECT_EQ(table.GetSpriteTheme(ItemID::Gold), Pic("gold.svg"));
    }
    {
        ThemeGuard noel(Theme::Noel);
        EXPECT_EQ(table.GetSpriteTheme(ItemID::Danh_Gan_1), Pic("melee1_noel.svg"));
        EXPECT_EQ(table.GetSpriteTheme(ItemID::Gold), std::nullopt);  // no alternative to show
        EXPECT_EQ(table.GetSpriteTheme(ItemID::HP), std::nullopt);
    }
    // The icon screens show: the theme's look, the main picture where there is no other.
    const struct {
        Theme theme;
        ItemID id;
        std::optional<std::string_view> icon;
    } icons[] = {{Theme::Normal, ItemID::Danh_Gan_1, Pic("melee1.svg")},
                 {Theme::Noel, ItemID::Danh_Gan_1, Pic("melee1_noel.svg")},
                 {Theme::Noel, ItemID::Gold, Pic("gold.svg")},
                 {Theme::Noel, ItemID::HP, std::nullopt}};
    for (const auto& c : icons) {
        ThemeGuard theme(c.theme);
        EXPECT_EQ(table.GetIcon(c.id), c.icon) << c.id << " theme " << static_cast<int>(c.theme);
    }
    EXPECT_EQ(table.GetSpriteOther(ItemID::Star), Pic("star1.svg"));
    EXPECT_EQ(table.GetSpriteOther(ItemID::Gold), std::nullopt);
    EXPECT_EQ(table.GetSpriteOther(ItemID::HP), std::nullopt);
}

TEST(SpriteManager, BrokenRowsNameFileRowAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"itemSprites": [{"sprite": "a.svg"}]})",
         R"(fixture.json: itemSprites[0]: field "ID" is missing)"},
        {R"({"itemSprites": [{"ID": "Gold"}, {"ID": "Gols"}]})",
         R"(fixture.json: itemSprites[1]: field "ID" names no ItemID: "Gols")"},
        {R"({"itemSprites": [{"ID": "Gold", "sprite": 3}]})",
         R"(fixture.json: itemSprites[0] Gold: field "sprite" must be a text, not 3)"},
        {R"({"itemSprites": [{"ID": "Star", "others": ["a.svg", null]}]})",
         R"(fixture.json: itemSprites[0] Star: field "others[1]" must be a text, not null)"},
        {R"({"itemSprites": {}})", R"(fixture.json: the file: field "itemSprites" must be a list, not {})"},
        {R"([])", R"(fixture.json: the file: must be an object, not [])"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SpriteManager::FromJson(nlohmann::json::parse(text), "fixture.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(SpriteManager, ShippedTableHasEveryIconTheScreensShow) {
    const SpriteManager& table = SpriteManager::Instance();
    ASSERT_EQ(SpriteManager::LoadError(), "");
    for (ItemID id : {ItemID::Gold, ItemID::Ads, ItemID::HP, ItemID::Damage, ItemID::CAB, ItemID::GUN,
                      ItemID::ICE, ItemID::BALL})
        EXPECT_TRUE(table.GetSprite(id, 0)) << id;

    // Units: the plain picture and one per further skin a hero can reach by evolving.
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    ASSERT_EQ(CharacterDataManager::LoadError(), "");
    int highestStar = 0;
    for (const auto* list : {&ItemType::meeles(), &ItemType::ranges()}) {
        for (ItemID id : *list) {
            const CharacterData* data = registry.Get(id);
            ASSERT_NE(data, nullptr) << id;
            highestStar = std::max(highestStar, data->star + data->soLanEvovle);
            for (int skin = 0; skin <= data->soLanEvovle; ++skin)
                EXPECT_TRUE(table.GetSprite(id, skin)) << id;
            EXPECT_TRUE(table.GetSpriteOther(id)) << id << " has no Noel picture";
        }
    }
    // Star badge, card background and frame: one picture per star level, at least up to the
    // highest star any configuration reaches and up to the five star marks of a hero cell.
    for (ItemID id : {ItemID::Star, ItemID::HeroBg, ItemID::HeroKhung}) {
        for (int star = 0; star <= std::max(highestStar, 4); ++star)
            EXPECT_TRUE(table.GetSprite(id, star)) << id;
    }
}

TEST(SpriteManager, ShippedPicturesAreUnderArt) {
    for (const ItemSprite& row : SpriteManager::Instance().itemSprites) {
        EXPECT_EQ(row.sprite.rfind("art/", 0), 0u) << row.ID;
        for (const std::string& other : row.others) EXPECT_EQ(other.rfind("art/", 0), 0u) << row.ID;
    }
}

TEST(SpriteManager, EveryShippedPictureIsListedForTheArt) {
    // assets/data/README.md is the art engineer's list of pictures to draw.
    const std::string readme = engine::Assets::ReadText("data/README.md");
    for (const ItemSprite& row : SpriteManager::Instance().itemSprites) {
        EXPECT_NE(readme.find("`" + row.sprite + "`"), std::string::npos) << row.sprite;
        for (const std::string& other : row.others)
            EXPECT_NE(readme.find("`" + other + "`"), std::string::npos) << other;
    }
}
