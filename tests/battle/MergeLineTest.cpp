// The bonus level's merge line: a line drawn through equal units fuses them on release into the tier
// the chain's length gives, enlarged, and the battle starts by itself half a second later.
#include "DragFixture.h"
#include "battle/GridCreator.h"
#include "battle/MergeFx.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserHero.h"

using engine::Vec3;
using Vestrel::GameCore::ILiveContent;

namespace {
struct MergeLineFixture : DragFixture {
    MergeLine* line = nullptr;

    // A bonus battle whose player half holds exactly `units` (the enemy half is the layout's).
    void LoadBonus(const Formation& units) {
        const GridCreator& grid = GridCreator::Instance();
        ASSERT_FALSE(grid.levelBonusDatas.empty());
        GameManager::isPlayLevelBonus = true;
        User::Instance().doiHinh() = {};
        Load(grid.levelBonusDatas.front().level);
        ASSERT_TRUE(manager->isLevelBonus);
        for (const auto& ref : Layout()->allSlots)
            if (Slot* slot = ref.get(); slot && slot->side() == CharacterSide::Player && slot->content()) {
                slot->content()->Kill();
                slot->SetContent(nullptr);
            }
        for (const auto& [id, pos] : units) ASSERT_NE(Layout()->SpawnContent(id, pos, 1), nullptr);
        line = manager->mergeLine.get();
        ASSERT_NE(line, nullptr);
    }
    // Where the line shows a node (one per chained unit; the loose end wears the finger's ring).
    std::vector<Vec3> Nodes() const {
        std::vector<engine::SpriteRenderer*> sprites;
        line->gameObject().GetComponentsInChildren(sprites);
        std::vector<Vec3> at;
        for (const engine::SpriteRenderer* sprite : sprites)
            if (sprite->picture == "art/fx/board/line_node.svg") at.push_back(sprite->transform().position());
        return at;
    }
};
}  // namespace

TEST(MergeLineResult, TheChainLengthGivesTheTierWhateverTheTierChained) {
    const struct {
        ItemID chained;
        int count;
        ItemID result;
    } cases[] = {
        {ItemID::Danh_Gan_1, 2, ItemID::Danh_Gan_2},
        {ItemID::Danh_Gan_1, 3, ItemID::Danh_Gan_3},
        {ItemID::Danh_Gan_5, 3, ItemID::Danh_Gan_3},
        {ItemID::Danh_Xa_1, 5, ItemID::Danh_Xa_5},
        {ItemID::Danh_Gan_1, 12, ItemID::Danh_Gan_10},  // longer than the kind: its top tier
        {ItemID::Gold, 2, ItemID::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::BonusMergeResult(c.chained, c.count), c.result)
            << ToString(c.chained) << " x " << c.count;
    EXPECT_FLOAT_EQ(GameManager::BonusMergeScale(2), 1.1f);
    EXPECT_FLOAT_EQ(GameManager::BonusMergeScale(3), 1.2f);
}

TEST_F(MergeLineFixture, ThreeChainedUnitsFuseOnTheThirdSlotAtOnePointTwoAndTheBattleStartsHalfASecondLater) {
    LoadBonus({{ItemID::Danh_Gan_1, {0, 0}},
               {ItemID::Danh_Gan_2, {1, 0}},
               {ItemID::Danh_Gan_1, {4, 0}},
               {ItemID::Danh_Gan_1, {2, 2}},
               {ItemID::Danh_Xa_1, {3, 1}}});
    const Formation saved = Saved();
    int starts = 0;
    GameEvent::OnStartGame.Add([&] { ++starts; });

    Press(Centre({0, 0}));
    EXPECT_TRUE(line->shown());
    EXPECT_EQ(line->positionCount(), 2);
    const struct {
        int2 over;
        int chained;
    } path[] = {
        {{1, 0}, 1},  // a different identifier is passed over
        {{4, 0}, 2},  // units need not be neighbours
        {{0, 0}, 2},  // each unit once
        {{2, 2}, 3},
    };
    for (const auto& step : path) {
        const Vec3 point = Centre(step.over) + Vec3{0.2f, 0.1f, 0};
        MoveTo(point);
        MoveTo(point);  // a frame held still: the loose end has left the unit it just chained
        EXPECT_EQ(manager->mergeList.size(), static_cast<size_t>(step.chained));
        EXPECT_EQ(line->positionCount(), step.chained + 1);
        EXPECT_LT(Vec3::Distance(line->GetPosition(step.chained), point), 1e-3f)
            << "the loose end is the finger";
        const std::vector<Vec3> nodes = Nodes();
        ASSERT_EQ(nodes.size(), static_cast<size_t>(step.chained)) << "no node at the loose end";
        for (int i = 0; i < step.chained; ++i)
            EXPECT_LT(Vec3::Distance(nodes[static_cast<size_t>(i)], line->GetPosition(i)), 1e-3f);
    }
    EXPECT_LT(Vec3::Distance(line->GetPosition(1), UnitAt({4, 0})->BellyPosition()), 1e-3f);
    Release();

    const MainCharacter* fused = UnitAt({2, 2});
    ASSERT_NE(fused, nullptr);
    EXPECT_EQ(fused->id, ItemID::Danh_Gan_3) << "the melee unit of merge order 2";
    EXPECT_FLOAT_EQ(fused->transform().localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(fused->transform().localScale.y, 1.2f);
    EXPECT_EQ(
        PlayerBoard(),
        (Formation{{ItemID::Danh_Gan_2, {1, 0}}, {ItemID::Danh_Gan_3, {2, 2}}, {ItemID::Danh_Xa_1, {3, 1}}}));
    EXPECT_EQ(ILiveContent::Count<MergeFx>([](MergeFx&) { return true; }), 1u);
    EXPECT_FALSE(line->shown());
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_TRUE(manager->mergeList.empty());
    EXPECT_EQ(Saved(), saved) << "a bonus level saves no formation";
    EXPECT_FALSE(User::Instance().GetHero(ItemID::Danh_Gan_3)->Unlocked()) << "and unlocks no hero";

    Run(0.45f);
    EXPECT_EQ(manager->state(), GameState::Prepare);
    Press(Centre({1, 0}));
    EXPECT_FALSE(manager->dragging) << "one merge line per bonus level";
    Release();
    Run(0.1f);
    EXPECT_EQ(manager->state(), GameState::Playing);
    EXPECT_EQ(starts, 1);
}

TEST_F(MergeLineFixture, ALineReleasedAfterOneUnitStartsNothingAndHides) {
    LoadBonus({{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Xa_1, {1, 0}}, {ItemID::Danh_Gan_1, {4, 2}}});
    int clicks = 0;
    GameEvent::OnClickMergeline.Add([&] { ++clicks; });
    Press(Centre({0, 0}));
    EXPECT_GE(clicks, 1) << "the tutorial hears the press";
    MoveTo(Centre({1, 0}));
    Release();
    EXPECT_FALSE(line->shown());
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_TRUE(manager->mergeList.empty());
    EXPECT_FALSE(manager->dragging);
    EXPECT_EQ(PlayerBoard().size(), 3u);
    EXPECT_TRUE(At({0, 0})->highlight->activeSelf()) << "the start glows until the next press";
    Press(Centre({2, 1}));
    EXPECT_FALSE(At({0, 0})->highlight->activeSelf());
    Release();
    Run(1);
    EXPECT_EQ(manager->state(), GameState::Prepare);

    // The same gesture through two units fuses them after all.
    Drag({0, 0}, {4, 2});
    EXPECT_EQ(UnitAt({4, 2})->id, ItemID::Danh_Gan_2);
    EXPECT_FLOAT_EQ(UnitAt({4, 2})->transform().localScale.x, 1.1f);
}
