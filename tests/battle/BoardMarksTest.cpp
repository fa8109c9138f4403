// What tells units apart on the board: the side ring under every unit, the enemy's colourway, the
// tier badge, and damage numbers that rise off the unit they hit.
#include "DragFixture.h"
#include "core/SceneState.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/User.h"
#include "units/CharacterAnim.h"
#include "units/CharacterBadge.h"
#include "units/DmgItem.h"

using Vestrel::GameCore::ILiveContent;

TEST(CharacterBadgeTier, CountsFromOneWithinEachKind) {
    const std::pair<ItemID, int> cases[] = {{ItemID::Danh_Gan_1, 1},   {ItemID::Danh_Gan_6, 6},
                                            {ItemID::Danh_Gan_10, 10}, {ItemID::Danh_Xa_1, 1},
                                            {ItemID::Danh_Xa_9, 9},    {ItemID::Gold, 0}};
    for (auto [id, tier] : cases) EXPECT_EQ(CharacterBadge::Tier(id), tier) << ToString(id);
}

TEST_F(DragFixture, EveryUnitWearsItsSidesRingAndItsTierAndTheEnemyItsOtherColourway) {
    for (const auto theme : {Korvel::Core::Theme::Normal, Korvel::Core::Theme::Noel}) {
        Korvel::Core::SceneState::theme = theme;
        LoadWith({{ItemID::Danh_Gan_3, {0, 0}}, {ItemID::Danh_Xa_7, {1, 0}}, {ItemID::Danh_Gan_1, {2, 2}}},
                 1);
        const std::string playerSkin = theme == Korvel::Core::Theme::Noel ? "noel" : "normal";
        // An evolution re-skins the player's units, still in the player's look, never the enemy's.
        for (const int evolutions : {0, 1, 2})
            for (MainCharacter* unit : ILiveContent::GetAll<MainCharacter>()) {
                SCOPED_TRACE(ToString(unit->id) + " after " + std::to_string(evolutions) + " evolutions");
                if (evolutions > 0 && unit->characterSide == CharacterSide::Player)
                    User::Instance().UpStarHero(unit->id);
                EXPECT_EQ(unit->anim->CurrentSkin(),
                          unit->characterSide == CharacterSide::Player ? playerSkin : "alt");
            }
        for (MainCharacter* unit : ILiveContent::GetAll<MainCharacter>()) {
            SCOPED_TRACE(ToString(unit->id));
            const bool player = unit->characterSide == CharacterSide::Player;
            const CharacterBadge* marks = unit->GetModule<CharacterBadge>();
            ASSERT_NE(marks, nullptr);
            EXPECT_TRUE(marks->ring->gameObject().activeInHierarchy());
            EXPECT_EQ(marks->ring->picture,
                      player ? "art/board/ring_player.svg" : "art/board/ring_enemy.svg");
            EXPECT_EQ(marks->badge->picture,
                      "art/board/tier_" + std::to_string(CharacterBadge::Tier(unit->id)) + ".svg");
            EXPECT_EQ(unit->anim->CurrentSkin(), player ? playerSkin : "alt");
        }
        engine::SceneManager::UnloadAll();
    }
    Korvel::Core::SceneState::theme = Korvel::Core::Theme::Normal;

    LoadWith({{ItemID::Danh_Gan_3, {0, 0}}});
    MainCharacter* enemy = Units(CharacterSide::Enemy).at(0);
    Kill(*enemy);
    const CharacterBadge* marks = enemy->GetModule<CharacterBadge>();
    EXPECT_FALSE(marks->ring->gameObject().activeSelf()) << "a dying unit loses its marks at once";
    EXPECT_FALSE(marks->badge->gameObject().activeSelf());
}

TEST_F(DragFixture, TheBuyButtonsPictureTheUnitInTheLookTheBoardGivesIt) {
    // a plain picture on the button and a Noel hat on the board would be two different units
    for (const auto theme : {Korvel::Core::Theme::Normal, Korvel::Core::Theme::Noel}) {
        Korvel::Core::SceneState::theme = theme;
        LoadWith({{ItemID::Danh_Gan_3, {0, 0}}}, 4);
        const std::string look = theme == Korvel::Core::Theme::Noel ? "_skin1" : "";
        EXPECT_EQ(screen->iconMeele->picture, "art/icons/units/Danh_Gan_1" + look + ".svg");
        EXPECT_EQ(screen->iconRange->picture, "art/icons/units/Danh_Xa_1" + look + ".svg");
        EXPECT_EQ(screen->iconPiceMeele->picture, "art/icons/Gold.svg");
        engine::SceneManager::UnloadAll();
    }
    Korvel::Core::SceneState::theme = Korvel::Core::Theme::Normal;
}

TEST_F(DragFixture, ATiersBadgeStaysInsideItsUnitsSlotOnEveryRowAndAtEveryScale) {
    // The front rows meet at the path between the halves and the top enemy row at the board's
    // frame: a badge that leaves its slot lies on one or the other.
    LoadWith({{ItemID::Danh_Gan_3, {0, 0}}, {ItemID::Danh_Xa_7, {1, 2}}, {ItemID::Danh_Gan_1, {4, 2}}}, 1);
    std::vector<MainCharacter*> placed;
    for (const auto& [row, scale] : {std::pair{5, 1.f}, std::pair{3, 1.f}, std::pair{4, 1.5f}})
        for (int x = 0; x < 5; ++x)
            if (!At({x, row})->content()) {
                placed.push_back(Layout()->SpawnContent(ItemID::Danh_Xa_3, {x, row}, scale));
                break;
            }
    ASSERT_EQ(placed.size(), 3u);
    Step();
    for (MainCharacter* unit : ILiveContent::GetAll<MainCharacter>()) {
        SCOPED_TRACE(ToString(unit->id));
        const auto* slot = dynamic_cast<const Slot*>(unit->boardSlot.get());
        ASSERT_NE(slot, nullptr);
        const engine::SpriteRenderer* badge = unit->GetModule<CharacterBadge>()->badge;
        const engine::Vec3 at = badge->transform().position(), centre = slot->transform().position();
        const float half = badge->size.x * badge->transform().lossyScale().x / 2;
        const engine::Vec2 bounds = slot->GetBounds() * 0.5f;
        EXPECT_NEAR(badge->size.x * badge->transform().lossyScale().x, 0.6f, 1e-3f)
            << "the same size on every unit";
        EXPECT_GE(at.x - half, centre.x - bounds.x)
            << "slot " << slot->position().x << ", " << slot->position().y;
        EXPECT_LE(at.x + half, centre.x + bounds.x);
        EXPECT_GE(at.y - half, centre.y - bounds.y)
            << "slot " << slot->position().x << ", " << slot->position().y;
        EXPECT_LE(at.y + half, centre.y + bounds.y);
    }
}

TEST_F(DragFixture, ADamageNumberRisesEightyUnitsInPointThreeSecondsEasingOut) {
    LoadWith({{ItemID::Danh_Gan_3, {0, 0}}});
    MainCharacter* unit = UnitAt({0, 0});
    unit->GetHit(nullptr, 7, AnimDirection::Len, ItemID::None, {});
    const std::vector<DmgItem*> numbers = ILiveContent::GetAll<DmgItem>();
    ASSERT_EQ(numbers.size(), 1u);
    const engine::RectTransform* label =
        numbers[0]->txtValue->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(numbers[0]->txtValue->text, "-7");
    EXPECT_FLOAT_EQ(label->anchoredPosition.y, 0);
    Run(0.15f);
    const float half = label->anchoredPosition.y;
    EXPECT_GT(half, DmgItem::kRise * 0.5f) << "ahead of a linear rise";
    EXPECT_LT(half, DmgItem::kRise);
    Run(0.15f);
    EXPECT_NEAR(label->anchoredPosition.y, DmgItem::kRise, 0.5f);
    EXPECT_FLOAT_EQ(label->anchoredPosition.x, 0);
}
