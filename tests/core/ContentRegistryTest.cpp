#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ContentTestSupport.h"
#include "core/PhysicsLayers.h"

using namespace content_test;

namespace {
std::string ObjectName(const engine::Component* c) { return c ? c->gameObject().name : "none"; }

template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no exception";
}
}  // namespace

TEST_F(PooledScene, InitialisationDropsMissingEntriesAndKeepsModelsAsleep) {
    EXPECT_TRUE(registry->initialized);
    EXPECT_EQ(registry->cItems.size(), 6u);
    EXPECT_EQ(registry->content.count("Enemy"), 1u);
    GameObject* model = Content::GetPrefab("Fx_Merge");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->activeInHierarchy());
    EXPECT_EQ(model->GetComponent<Effect>()->enables, 0) << "a model never wakes";
    EXPECT_EQ(Content::GetPrefab("Nothing"), nullptr);
}

TEST_F(PooledScene, TwoTemplatesWithOneNameAreASetUpError) {
    auto entries = TestEntries();
    entries.push_back(entries.front());
    EXPECT_THROW(GameObject::Create("Second").AddComponent<ContentPoolable>(entries), std::invalid_argument);
}

TEST_F(PooledScene, LookupsByTypeAndCondition) {
    const auto effects = Content::GetPrefabList<Effect>();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(ObjectName(effects[0]), "Fx_Merge") << "list order";
    EXPECT_EQ(ObjectName(effects[1]), "Fx_Hint");
    EXPECT_EQ(Content::GetPrefabList<Effect>([](Effect& e) { return e.id == ItemID::CanMerge_fx; }).size(),
              1u);
    EXPECT_EQ(ObjectName(Content::GetPrefab<Unit>()), "Enemy");
    EXPECT_EQ(ObjectName(Content::GetPrefab<Unit>([](Unit& u) { return u.queryIndexs.size() == 2; })),
              "Player");
    EXPECT_EQ(ObjectName(Content::GetPrefab<Marker>()), "Marker");
    EXPECT_EQ(Content::GetPrefab<Unit>([](Unit&) { return false; }), nullptr);
}

TEST_F(PooledScene, WithoutARegistryEverythingIsNone) {
    GameObject::DestroyImmediate(&registry->gameObject());
    ASSERT_EQ(Content::main(), nullptr);
    EXPECT_EQ(Content::GetPrefab("Enemy"), nullptr);
    EXPECT_TRUE(Content::GetPrefabList<Unit>().empty());
    EXPECT_EQ(Content::GetPrefab<Unit>(), nullptr);
    EXPECT_EQ(Content::GetItem("Enemy"), nullptr);
    EXPECT_EQ(Content::GetItem<Unit>(), nullptr);
    EXPECT_EQ(Content::Emit<Unit>(nullptr), nullptr);
    EXPECT_EQ(Content::Emit<Unit>("Enemy"), nullptr);
    EXPECT_EQ(Content::Emit(Content::Type::Of<Unit>()), nullptr);
    EXPECT_EQ(ContentPoolable::Emit(ItemID::Merge_fx), nullptr);
}

TEST_F(PooledScene, EmitByNothingByInstanceAndByTemplate) {
    Unit* first = Content::Emit<Unit>(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "Enemy") << "the first template with a Unit part";
    EXPECT_EQ(first->original().get(), Content::GetPrefab("Enemy"));
    EXPECT_TRUE(first->gameObject().activeInHierarchy());

    Unit* copy = Content::Emit<Unit>(first);  // an instance stands for its template
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->original().get(), Content::GetPrefab("Enemy"));

    Unit* player =
        Content::Emit<Unit>(Content::GetPrefab<Unit>([](Unit& u) { return u.queryIndexs.size() == 2; }));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().name, "Player");
    EXPECT_EQ(ILiveContent::all.size(), 3u);
}

TEST_F(PooledScene, FailuresCarryTheGameMessages) {
    Unit* loose = Content::GetItem<Unit>("Enemy");  // made, but neither live nor a template
    ASSERT_NE(loose, nullptr);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { Content::Emit<Unit>(loose); },
         "This is a wrong reference. Use only original references from Content manager or instances which "
         "was "
         "created by original reference."},
        {[] { Content::Emit<Unit>("Nobody"); },
         "This is a wrong name. Content manager dosn't contain anything like this."},
        {[] { Content::Emit("Nobody"); },
         "This is a wrong name. Content manager dosn't contain anything like this."},
        {[] { Content::Emit(Content::Type::Of<Unit>(), "Nobody"); },
         "This is a wrong name. Content manager dosn't contain anything like this."},
        {[] { Content::Emit(Content::Type::Of<Marker>(), "Marker"); },
         "The ref type must be assignable from ILiveContent"},
    };
    for (const auto& [call, message] : cases) EXPECT_EQ(MessageOf(call), message);
    EXPECT_TRUE(ILiveContent::all.empty()) << "a failed emit registers nothing";
}

TEST_F(PooledScene, EmitByTypeAndName) {
    EXPECT_EQ(ObjectName(Content::Emit(Content::Type::Of<Unit>())), "Enemy");
    EXPECT_EQ(ObjectName(Content::Emit(Content::Type::Of<Unit>(), "Player")), "Player");
    EXPECT_EQ(ObjectName(Content::Emit(Content::Type::Of<ILiveContent>(), "Decor")), "Decor");
    EXPECT_EQ(Content::Emit(Content::Type::Of<Unit>(), "Decor"), nullptr) << "that template has no Unit part";
    EXPECT_EQ(ObjectName(Content::Emit("Fx_Hint")), "Fx_Hint");
}

TEST_F(PooledScene, EmitByItemID) {
    Taviron::Item* hint = ContentPoolable::Emit(ItemID::CanMerge_fx);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->gameObject().name, "Fx_Hint");
    EXPECT_EQ(hint->id, ItemID::CanMerge_fx);
    // No template carries Gold: the game's door gives none, the registry's own rule of
    // Emit<T>(none) the first Item template.
    EXPECT_EQ(ContentPoolable::Emit(ItemID::Gold), nullptr);
    EXPECT_EQ(ContentPoolable::Emit(ItemID::None), nullptr) << "None names no template";
    EXPECT_EQ(ObjectName(ContentPoolable::EmitOrFirstItem(ItemID::Gold)), "Fx_Merge");

    auto* placed = static_cast<Effect*>(ContentPoolable::Emit(ItemID::Merge_fx, engine::Vec3{3, 4, 0}));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->enabledAt.x, 3) << "placed before it wakes";
    EXPECT_EQ(placed->enabledAt.y, 4);
}

// Several templates may carry one identifier: the first of them answers, as a walk over the
// models would find it, and the next one once the first model is gone.
TEST_F(PooledScene, TheFirstTemplateCarryingAnIdentifierAnswers) {
    auto effect = [](ItemID id) { return [id](GameObject& go) { go.AddComponent<Effect>().id = id; }; };
    auto& shared = GameObject::Create("Shared").AddComponent<ContentPoolable>(std::vector<ContentEntry>{
        {{"Hint_A", effect(ItemID::CanMerge_fx)}, "a"},
        {{"Merge", effect(ItemID::Merge_fx)}, "b"},
        {{"Hint_B", effect(ItemID::CanMerge_fx)}, "c"},
    });
    EXPECT_EQ(ObjectName(Content::GetPrefab(ItemID::CanMerge_fx)), "Hint_A");
    EXPECT_EQ(ObjectName(ContentPoolable::Emit(ItemID::CanMerge_fx)), "Hint_A");
    EXPECT_EQ(Content::GetPrefab(ItemID::Gold), nullptr);
    GameObject::DestroyImmediate(Content::GetPrefab("Hint_A"));
    EXPECT_EQ(ObjectName(Content::GetPrefab(ItemID::CanMerge_fx)), "Hint_B");
    EXPECT_EQ(ObjectName(ContentPoolable::Emit(ItemID::CanMerge_fx)), "Hint_B");
    EXPECT_EQ(&shared, Content::main());
}

TEST_F(PooledScene, GetItemMakesButDoesNotTrack) {
    const size_t roots = engine::SceneManager::ActiveScene()->roots().size();
    GameObject* placed = Content::GetItem("Fx_Merge", {1, 2, 3}, 45);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(placed->transform().localRotation, 45);
    EXPECT_EQ(Content::GetItem<Unit>("Fx_Merge"), nullptr);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->roots().size(), roots + 1)
        << "asking for a part the template lacks makes nothing";
    EXPECT_EQ(Content::GetItem("Nobody"), nullptr);
    EXPECT_TRUE(ILiveContent::all.empty());
    ILiveContentPoolable::KillEverything();
    EXPECT_TRUE(placed->activeInHierarchy()) << "kill-everything leaves objects that were never emitted";
}

using FreshScene = ContentScene<Content>;

TEST_F(FreshScene, PlainRegistryMakesFreshCopiesAndKillDestroys) {
    Effect* a = Content::Emit<Effect>("Fx_Merge");
    engine::Ref<GameObject> first(&a->gameObject());
    a->Kill();
    Step();
    EXPECT_FALSE(first) << "without pools a killed object is destroyed";
    Effect* b = Content::Emit<Effect>("Fx_Merge");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->gameObject().activeInHierarchy());
    EXPECT_EQ(b->spawns, 0) << "no pool hands it out";
}

TEST(PhysicsLayers, UnitsStandOnTheirSidesLayer) {
    engine::Physics2D::ResetLayers();
    PhysicsLayers::Register();
    EXPECT_EQ(engine::Physics2D::NameToLayer("Enemy"), 10);
    EXPECT_EQ(engine::Physics2D::NameToLayer("Player"), 11);
    EXPECT_EQ(engine::Physics2D::GetMask({"Slot"}), 1 << 8);
    EXPECT_EQ(PhysicsLayers::ForSide(0), 10);
    EXPECT_EQ(PhysicsLayers::ForSide(1), 11);
    EXPECT_EQ(PhysicsLayers::OpponentsOf(1), 10) << "a player's laser tests layer 10";
    engine::Physics2D::ResetLayers();
}
