/*
 * Fires a pooled arrow at units on the board and checks whom it strikes and when it leaves play.
 * The helper takes an arrow from the pool, places it, and launches it with a callback that counts
 * the strike and takes 5 hit points from the unit. Each test then runs frames and reads the count
 * and the hit points.
 */
#include "UnitFixture.h"

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "engine/core/Transform.h"
#include "units/Bullet.h"

using Vestrel::GameCore::ContentPoolable;

struct BulletTest : UnitFixture {
    Bullet* Fire(MainCharacter* shooter, engine::Vec3 from, engine::Vec3 dir, int* hits) {
        auto* bullet = dynamic_cast<Bullet*>(ContentPoolable::Emit(ItemID::Arrow));
        bullet->transform().SetPosition(from);
        bullet->Fire(
            shooter, dir,
            [hits](MainCharacter* unit) {
                ++*hits;
                unit->GetHit(nullptr, 5, AnimDirection::Xuong, ItemID::None, {});
            },
            {}, nullptr);
        return bullet;
    }
};

TEST_F(BulletTest, StrikesOnlyTheFirstOpponentAndPassesItsOwnSide) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_1, 0, 0, CharacterSide::Player);
    MainCharacter* friendUnit = Spawn(ItemID::Danh_Gan_1, 0, 1.2f, CharacterSide::Player);
    // Two opponents whose contact areas overlap: the projectile enters both in one step.
    MainCharacter* a = Spawn(ItemID::Danh_Gan_1, 0, 3, CharacterSide::Enemy);
    MainCharacter* b = Spawn(ItemID::Danh_Gan_1, 0.05f, 3, CharacterSide::Enemy);
    int hits = 0;
    Bullet* bullet = Fire(shooter, {0, 0.5f, 0}, {0, 1, 0}, &hits);
    Run(1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(friendUnit->hp(), 120);
    // Which of the two is struck first is left open, so their hit points are summed: 2 x 120 - 5 =
    // 235.
    EXPECT_EQ(a->hp() + b->hp(), 240 - 5);
    EXPECT_FALSE(bullet->IsLive());
}

TEST_F(BulletTest, ZeroDirectionStaysAndNoRootIgnoresContacts) {
    MainCharacter* enemy = Spawn(ItemID::Danh_Gan_1, 0, 0, CharacterSide::Enemy);
    int hits = 0;
    // The null shooter is the "no root" case: the arrow stays half a unit above the enemy's
    // position and strikes nothing.
    Bullet* bullet = Fire(nullptr, {0, 0.5f, 0}, {0, 0, 0}, &hits);
    Run(0.5f);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(enemy->hp(), 120);
    EXPECT_FLOAT_EQ(bullet->transform().position().y, 0.5f);
}
