#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/CharacterDataManager.h"
#include "data/ItemDataManager.h"
#include "engine/core/Assets.h"

using nlohmann::json;

namespace {

json Registry() {
    return json::parse(R"({
        "projectiles": [{"id": "I_Bullet", "class": "I_Bullet", "speed": 1.25,
                         "noiseCurve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
                        {"id": "LaserLineRenderer", "class": "LaserLineRender", "liveTime": 0,
                         "color": "#ff3a5A"}],
        "effects": [{"id": "V_Hit_fx", "liveTime": 0.3, "growFrom": 0.5, "fade": true, "sounds": ["LaserHit"]}]
    })");
}

std::string ErrorOf(const json& content) {
    try {
        ItemDataManager::FromJson(content, "items.json");
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST(ItemDataManager, ReadsEachKeysRecordAndAnswersDefaultsForTheRest) {
    const ItemDataManager items = ItemDataManager::FromJson(Registry(), "items.json");
    const ProjectileData rocket = items.Projectile(ItemID::I_Bullet);
    EXPECT_EQ(rocket.kind, ProjectileClass::I_Bullet);
    EXPECT_FLOAT_EQ(rocket.speed, 1.25f);
    EXPECT_FLOAT_EQ(rocket.minNoiseX, -3.5f) << "the rocket's default noise";
    EXPECT_EQ(items.Projectile(ItemID::LaserLineRenderer).color, 0xFF3A5Au);
    const ProjectileData arrow = items.Projectile(ItemID::Arrow);
    EXPECT_EQ(arrow.id, ItemID::Arrow);
    EXPECT_EQ(arrow.kind, ProjectileClass::Bullet);
    EXPECT_FLOAT_EQ(arrow.liveTime, 3);
    EXPECT_FALSE(items.Effect(ItemID::V_Hit_fx).sounds.empty());
    EXPECT_FALSE(items.Effect(ItemID::Attack_fx_1).fade);
}

TEST(ItemDataManager, NoiseCurveEasesBetweenItsKeysAndHoldsItsEnds) {
    const engine::AnimationCurve curve =
        ItemDataManager::FromJson(Registry(), "items.json").Projectile(ItemID::I_Bullet).noiseCurve;
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.9f, 1}, {2, 1}};
    for (auto [t, value] : cases) EXPECT_NEAR(curve.Evaluate(t), value, 1e-5f) << t;
    EXPECT_LT(curve.Evaluate(0.05f), 0.05f) << "it eases out of a key";
    EXPECT_EQ(engine::AnimationCurve{}.Evaluate(0.5f), 0);
}

TEST(ItemDataManager, AuthoringMistakesNameTheFileTheEntryAndTheField) {
    const struct {
        const char* list;
        std::size_t index;
        const char* field;
        json value;
        const char* message;
    } cases[] = {
        {"projectiles", 1, "id", "I_Bullet",
         R"(items.json: projectiles[1] I_Bullet: field "id" is listed twice)"},
        {"projectiles", 0, "class", "Rocket",
         R"(items.json: projectiles[0] I_Bullet: field "class" must be one of Bullet, I_Bullet, W_Bullet, )"
         R"(LaserLineRender, ThorBullet, not "Rocket")"},
        {"projectiles", 0, "liveTime", 0,
         R"(items.json: projectiles[0] I_Bullet: field "liveTime" must be above 0: a projectile of class )"
         R"(I_Bullet that touches nothing would never go back to its pool)"},
        {"projectiles", 0, "speed", -1,
         R"(items.json: projectiles[0] I_Bullet: field "speed" must not be negative: -1.000000)"},
        {"projectiles", 0, "radius", 0,
         R"(items.json: projectiles[0] I_Bullet: field "radius" must be above 0, not 0.000000)"},
        {"projectiles", 1, "color", "red",
         R"(items.json: projectiles[1] LaserLineRenderer: field "color" must be a colour written #RRGGBB, not "red")"},
        {"projectiles", 0, "noiseCurve",
         json::parse(R"([{"time": 0.5, "value": 1}, {"time": 0.5, "value": 0}])"),
         R"(items.json: projectiles[0] I_Bullet, noiseCurve[1]: field "time" must be later than the key before it)"},
        {"effects", 0, "size", 0,
         R"(items.json: effects[0] V_Hit_fx: field "size" must be above 0, not 0.000000)"},
        {"effects", 0, "sounds", "LaserHit",
         R"(items.json: effects[0] V_Hit_fx: field "sounds" must be a list, not "LaserHit")"},
    };
    for (const auto& c : cases) {
        json content = Registry();
        content[c.list][c.index][c.field] = c.value;
        EXPECT_EQ(ErrorOf(content), c.message) << c.list << "[" << c.index << "]." << c.field;
    }
}

TEST(ItemDataManager, EveryShippedUnitFiresAProjectileOfTheClassItsAttackLaunches) {
    // A laser task needs a beam, a rocket task a rocket; a template of another class cannot fly.
    ASSERT_EQ(ItemDataManager::LoadError(), "");
    const ItemDataManager& items = ItemDataManager::Instance();
    const CharacterDataManager& units = CharacterDataManager::Instance();
    for (const auto* list : {&units.meelesMergerOrder, &units.rangesMergerOrder})
        for (const CharacterData& unit : *list) {
            if (unit.attackTask == AttackTaskID::ThorAttackTask) {
                EXPECT_EQ(items.Projectile(ItemID::ThorBullet).kind, ProjectileClass::ThorBullet);
                continue;
            }
            if (unit.bulletID == ItemID::None) continue;
            EXPECT_EQ(items.Projectile(unit.bulletID).kind, LaunchedBy(unit.attackTask))
                << unit.id << " fires " << unit.bulletID;
        }
}
