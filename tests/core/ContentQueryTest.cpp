#include <gtest/gtest.h>

#include "ContentTestSupport.h"

using namespace content_test;

TEST_F(PooledScene, LiveListsByTypeAndOriginal) {
    Unit* enemy = Content::Emit<Unit>("Enemy");
    Unit* player = Content::Emit<Unit>("Player");
    Content::Emit<Effect>("Fx_Merge");
    EXPECT_EQ(ILiveContent::GetAll<Unit>(), (std::vector<Unit*>{enemy, player}));
    EXPECT_EQ(ILiveContent::GetAll<Unit>([](Unit& u) { return u.gameObject().name == "Player"; }),
              (std::vector<Unit*>{player}));
    EXPECT_EQ(ILiveContent::GetAll<Unit>({}, Content::GetPrefab("Enemy")), (std::vector<Unit*>{enemy}));
    EXPECT_EQ(ILiveContent::GetAll<ILiveContent>().size(), 3u);
    GameObject::DestroyImmediate(&enemy->gameObject());  // destroyed without a kill
    EXPECT_EQ(ILiveContent::GetAll<Unit>(), (std::vector<Unit*>{player}));
    EXPECT_EQ(ILiveContentPoolable::GetAll<Unit>(QueryID::AllCharacter), (std::vector<Unit*>{player}));
}

TEST_F(PooledScene, QueryListsAndTheirChangeEvents) {
    int enemyChanges = 0, allChanges = 0;
    ILiveContentPoolable::AddListener(QueryID::Enemy, [&] { ++enemyChanges; });
    const auto token = ILiveContentPoolable::AddListener(QueryID::AllCharacter, [&] { ++allChanges; });
    Unit* enemy = Content::Emit<Unit>("Enemy");
    Unit* player = Content::Emit<Unit>("Player");
    EXPECT_EQ(enemyChanges, 1);
    EXPECT_EQ(allChanges, 2);

    struct Case {
        std::vector<QueryID> ids;
        std::vector<Unit*> expected;
    };
    const Case cases[] = {
        {{QueryID::AllEnemy}, {enemy}},
        {{QueryID::AllEnemy, QueryID::Enemy}, {enemy, enemy}},  // in two lists, listed twice
        {{QueryID::Player, QueryID::AllCharacter}, {player, enemy, player}},
        {{QueryID::None, QueryID::Max}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ILiveContentPoolable::GetAll<Unit>(c.ids), c.expected);
    EXPECT_TRUE(ILiveContentPoolable::GetAll<Effect>(QueryID::AllCharacter).empty());

    ILiveContentPoolable::RemoveListener(QueryID::AllCharacter, token);
    enemy->Kill();
    EXPECT_EQ(enemyChanges, 2);
    EXPECT_EQ(allChanges, 2);
    EXPECT_EQ(ILiveContentPoolable::GetAll<Unit>(QueryID::AllCharacter), (std::vector<Unit*>{player}));
}

TEST_F(PooledScene, KillEverythingEmptiesEveryList) {
    int changes = 0;
    ILiveContentPoolable::AddListener(QueryID::AllCharacter, [&] { ++changes; });
    std::vector<Unit*> units;
    for (int i = 0; i < 3; ++i) units.push_back(Content::Emit<Unit>(i % 2 ? "Player" : "Enemy"));
    Effect* fx = Content::Emit<Effect>("Fx_Merge");
    // A kill that kills another live object while the sweep runs.
    fx->OnDespawnEvent.Add([&] { units[2]->Kill(); });
    Decor* decor = Content::Emit<Decor>("Decor");
    const engine::Ref<Decor> decorRef(decor);
    changes = 0;
    ILiveContentPoolable::KillEverything();
    EXPECT_TRUE(ILiveContent::all.empty());
    for (const auto& list : ILiveContentPoolable::queryContent) EXPECT_TRUE(list.empty());
    EXPECT_EQ(changes, 0) << "listeners are dropped before the sweep";
    EXPECT_TRUE(ILiveContentPoolable::OnContentChanged.empty());
    for (Unit* u : units) EXPECT_TRUE(u->InPool());
    EXPECT_EQ(registry->PooledCount(2) + registry->PooledCount(3), 3u);
    Step();
    EXPECT_FALSE(decorRef) << "live content without a pool is destroyed";

    // Until the next InitAll there are no change events; emitting and killing must still be safe.
    Unit* early = Content::Emit<Unit>("Enemy");
    early->Kill();
    ILiveContentPoolable::InitAll();
    EXPECT_EQ(ILiveContentPoolable::OnContentChanged.size(), 4u);
    Content::Emit<Unit>("Enemy");
    EXPECT_EQ(ILiveContentPoolable::GetAll<Unit>(QueryID::Enemy).size(), 1u);
}

TEST_F(PooledScene, RegisteredSweepsRunAfterTheRegistrySweep) {
    static int sweeps = 0;
    static size_t liveSeen = 99;
    ILiveContentPoolable::RegisterSweep([] {
        ++sweeps;
        liveSeen = ILiveContent::all.size();
    });
    Content::Emit<Unit>("Enemy");
    const int before = sweeps;
    ILiveContentPoolable::KillEverything();
    EXPECT_EQ(sweeps, before + 1);
    EXPECT_EQ(liveSeen, 0u);
}
