#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/Time.h"

using namespace content_test;

TEST_F(PooledScene, KilledObjectIsReusedActiveAndReset) {
    Effect* fx = Content::Emit<Effect>("Fx_Merge");
    GameObject* object = &fx->gameObject();
    const engine::Ref<GameObject> handle(object);
    fx->transform().localPosition = {5, 5, 0};
    fx->transform().localScale = {9, 9, 1};
    fx->Kill();
    EXPECT_FALSE(object->activeSelf()) << "a killed object waits inactive";
    EXPECT_EQ(registry->PooledCount(0), 1u);
    EXPECT_EQ(fx->kills, 1);

    Effect* again = Content::Emit<Effect>("Fx_Merge");
    EXPECT_EQ(again, fx) << "the same object comes back";
    EXPECT_TRUE(handle) << "it was never destroyed";
    EXPECT_TRUE(object->activeInHierarchy());
    EXPECT_EQ(again->transform().localScale, (engine::Vec3{2, 2, 1})) << "it starts as its template does";
    EXPECT_EQ(again->transform().localPosition, (engine::Vec3{}));
    EXPECT_EQ(again->enables, 2);
    EXPECT_EQ(again->spawns, 2) << "the pool tells it each time it hands it out";
    EXPECT_EQ(registry->PooledCount(0), 0u);
}

TEST_F(PooledScene, KillingTwiceDoesNotPoolTwice) {
    Effect* fx = Content::Emit<Effect>("Fx_Merge");
    fx->Kill();
    fx->Kill();
    EXPECT_EQ(registry->PooledCount(0), 1u);
    EXPECT_EQ(fx->kills, 1);
    Effect* a = Content::Emit<Effect>("Fx_Merge");
    Effect* b = Content::Emit<Effect>("Fx_Merge");
    EXPECT_NE(a, b) << "two live objects never share one GameObject";
}

TEST_F(PooledScene, ContentRefReadsNoneOnceKilled) {
    Unit* unit = Content::Emit<Unit>("Enemy");
    ContentRef<Unit> target(unit);
    engine::Ref<Unit> plain(unit);
    ContentRef<engine::Transform> part(&unit->transform());  // any part of a pooled object
    EXPECT_EQ(target.get(), unit);
    unit->Kill();
    EXPECT_FALSE(target) << "back in the pool";
    EXPECT_FALSE(part);
    EXPECT_TRUE(plain) << "a plain Ref cannot tell: the object lives on in the pool";
    Unit* reused = Content::Emit<Unit>("Enemy");
    ASSERT_EQ(reused, unit);
    EXPECT_FALSE(target) << "handed out again, it is a new unit to anyone who held the old one";
    EXPECT_EQ(ContentRef<Unit>(reused).get(), reused);

    Unit* merged = Content::Emit<Unit>("Enemy");
    ContentRef<Unit> consumed(merged);
    merged->DestroyObj();
    EXPECT_FALSE(consumed) << "none at once, before the destruction at the end of the frame";
    reused->Kill();
    Step();
    EXPECT_EQ(registry->PooledCount(2), 1u) << "the destroyed unit never joins the pool";
}

TEST_F(PooledScene, PooledObjectsSurvivingTheirParentAreNotHandedOut) {
    auto& slot = GameObject::Create("Slot");
    Unit* unit = Content::Emit<Unit>("Enemy");
    unit->gameObject().SetParent(&slot);
    unit->Kill();
    GameObject::DestroyImmediate(&slot);  // the pooled unit went with its slot
    Unit* fresh = Content::Emit<Unit>("Enemy");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject().activeInHierarchy());
    EXPECT_EQ(fresh->gameObject().parent(), nullptr) << "emitted objects start at the root";
}

TEST_F(PooledScene, OneShotSpawnAndDespawnEvents) {
    Effect* fx = Content::Emit<Effect>("Fx_Merge");
    int spawned = 0, despawned = 0;
    fx->Kill();
    Effect* again = Content::GetItem<Effect>("Fx_Merge");
    again->OnSpawnEvent.Add([&] { ++spawned; });
    again->OnDespawnEvent.Add([&] { ++despawned; });
    ILiveContent::Add(*again);
    ILiveContent::Add(*again);
    EXPECT_EQ(spawned, 1) << "run once, then cleared";
    EXPECT_EQ(ILiveContent::all.size(), 1u) << "listed once";
    again->Kill();
    again = Content::Emit<Effect>("Fx_Merge");
    again->Kill();
    EXPECT_EQ(despawned, 1);
}

TEST_F(PooledScene, LiveTimeKillsOnceInGameTime) {
    Effect* hint = Content::Emit<Effect>("Fx_Hint");  // lives 0.5 s
    Effect* merge = Content::Emit<Effect>("Fx_Merge");
    merge->autoKill = true;  // with a live time of 0 it lives until killed otherwise
    engine::Time::timeScale = 0;
    Step(60);
    EXPECT_TRUE(hint->IsLive()) << "a paused game holds the live time";
    engine::Time::timeScale = 1;
    Step(25);
    EXPECT_TRUE(hint->IsLive());
    Step(10);
    EXPECT_FALSE(hint->IsLive());
    EXPECT_EQ(hint->kills, 1);
    EXPECT_TRUE(merge->IsLive());
}

TEST_F(PooledScene, EarlierLiveTimeDoesNotKillTheNextEmission) {
    Effect* hint = Content::Emit<Effect>("Fx_Hint");
    Step(20);
    hint->Kill();  // killed by other means a third of a second in
    Effect* again = Content::Emit<Effect>("Fx_Hint");
    ASSERT_EQ(again, hint);
    Step(20);  // the first emission's 0.5 s are over
    EXPECT_TRUE(again->IsLive()) << "its own 0.5 s are not";
    Step(15);
    EXPECT_FALSE(again->IsLive());
    EXPECT_EQ(again->kills, 2);
}

TEST_F(PooledScene, PrewarmedPoolServesWithoutMaking) {
    registry->Prewarm(0, 3);
    EXPECT_EQ(registry->PooledCount(0), 3u);
    Effect* fx = Content::Emit<Effect>("Fx_Merge");
    EXPECT_EQ(registry->PooledCount(0), 2u);
    EXPECT_EQ(fx->enables, 1);
    registry->Prewarm(5, 3);  // Marker has no pooled part
    EXPECT_EQ(registry->PooledCount(5), 0u);
}
