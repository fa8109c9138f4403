#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Frame.h"
#include "engine/app/Session.h"
#include "engine/core/Behaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

template <int N>
struct Kind : Component {};
struct Shape : Component {};
struct Round : Shape {};
struct Listener {
    virtual ~Listener() = default;
};
struct Heard : Component, Listener {};

struct Fixture : ::testing::Test {
    void SetUp() override {
        calls.clear();
        Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override { Session::Reset(); }
};
}  // namespace

TEST_F(Fixture, LifeCycleOrder) {
    auto& go = GameObject::Create("A");
    go.AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame::Step(1 / 60.f);
    Frame::Step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
    calls.clear();
    GameObject::Destroy(&go);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Frame::Step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

// Components with nothing to do each frame leave the frame loop after their first pass; those with
// an Update or a LateUpdate of their own keep theirs, also after being disabled and enabled again.
TEST_F(Fixture, OnlyComponentsWithFrameWorkStayInTheLoop) {
    struct StartOnly : Component {
        void Start() override { calls.push_back("s.Start"); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { calls.push_back("l.LateUpdate"); }
    };
    struct SelfDestroying : Component {
        void Update() override { GameObject::DestroyImmediate(&gameObject()); }
    };
    auto& go = GameObject::Create("A");
    go.AddComponent<StartOnly>();
    go.AddComponent<Recorder>();
    auto& late = go.AddComponent<LateOnly>();
    GameObject::Create("Gone").AddComponent<SelfDestroying>();
    calls.clear();
    for (int i = 0; i < 3; ++i) Frame::Step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Start", "r.Start", "r.Update", "l.LateUpdate", "r.Update",
                                               "l.LateUpdate", "r.Update", "l.LateUpdate"}));
    EXPECT_EQ(Behaviours::Count(), 1u) << "only the Recorder updates";
    EXPECT_EQ(Behaviours::LateCount(), 1u) << "only LateOnly late-updates";
    late.SetEnabled(false);
    late.SetEnabled(true);
    calls.clear();
    Frame::Step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "l.LateUpdate"}));
}

TEST_F(Fixture, InactiveParentKeepsChildAsleepUntilActivated) {
    auto& parent = GameObject::Create("P");
    parent.SetActive(false);
    auto& child = GameObject::Create("C", &parent);
    child.AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "r.OnDisable");
}

TEST_F(Fixture, RefReadsNoneAfterDestroyAndSlotReuse) {
    auto& a = GameObject::Create("A");
    Ref<GameObject> ref(&a);
    GameObject::DestroyImmediate(&a);
    EXPECT_FALSE(ref);
    auto& b = GameObject::Create("B");  // likely reuses the slot
    EXPECT_FALSE(ref) << "a newer object in the same slot must not answer an old handle";
    EXPECT_EQ(Ref<GameObject>(&b).get(), &b);
}

TEST_F(Fixture, TransformHierarchy) {
    auto& parent = GameObject::Create("P");
    parent.transform().localPosition = {10, 0};
    parent.transform().localScale = {2, 2, 1};
    parent.transform().localRotation = 90;
    auto& child = GameObject::Create("C", &parent);
    child.transform().localPosition = {1, 0};
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    child.transform().SetPosition({0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-4);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-4);
}

// A Transform keeps its last local matrix; every edit of a field, down to the sign of a zero angle
// (which flips the sign of a zero in the matrix, and with it atan2 of the pose), must make a new one.
TEST_F(Fixture, WorldMatrixFollowsEveryEditOfTheChain) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent);
    Transform& p = parent.transform();
    Transform& c = child.transform();
    c.localPosition = {1, 0};
    EXPECT_FLOAT_EQ(c.WorldMatrix().tx, 1);
    p.localPosition = {10, 0};
    EXPECT_FLOAT_EQ(c.WorldMatrix().tx, 11);
    p.localScale = {2, 3, 1};
    EXPECT_FLOAT_EQ(c.WorldMatrix().tx, 12);
    EXPECT_FLOAT_EQ(c.WorldMatrix().d, 3);
    p.localRotation = 90;
    EXPECT_NEAR(c.WorldMatrix().ty, 2, 1e-5);
    c.localScale = {-1, 1, 1};
    EXPECT_NEAR(c.WorldMatrix().b, -2, 1e-5);
    p.localRotation = 0;
    p.localScale = {1, 1, 1};
    EXPECT_TRUE(std::signbit(c.WorldMatrix().c)) << "0 degrees: c = -sin(0)";
    c.localRotation = -0.f;
    p.localRotation = -0.f;
    EXPECT_FALSE(std::signbit(p.LocalMatrix().c)) << "-0 degrees: c = -sin(-0)";
}

// The read pass keeps each object's world matrix while its chain stands still: after any edit of
// the chain (a pose, down to the sign of a zero; a new parent; a parent replaced by a new object)
// the next pass gives WorldMatrix's bits, and the stamp moves for the objects the edit moved.
TEST_F(Fixture, PassWorldMatrixIsWorldMatrixAfterEveryEditOfTheChain) {
    auto& root = GameObject::Create("Root");
    auto* middle = &GameObject::Create("Middle", &root);
    auto& leaf = GameObject::Create("Leaf", middle);
    auto& other = GameObject::Create("Other");
    root.transform().localPosition = {1, 2};
    middle->transform().localRotation = 30;
    leaf.transform().localPosition = {0.5f, 0};
    other.transform().localPosition = {-3, 0};
    const auto same = [](const Affine2D& a, const Affine2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    uint64_t leafStamp = 0, otherStamp = 0;
    Transform::BeginReadPass();
    leaf.transform().PassWorldMatrix(&leafStamp);
    other.transform().PassWorldMatrix(&otherStamp);

    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool movesLeaf;
        bool movesOther = false;
    };
    const Edit edits[] = {
        {"nothing", [] {}, false},
        {"the root moves", [&] { root.transform().localPosition.x += 0.25f; }, true},
        {"the middle turns", [&] { middle->transform().localRotation = 45; }, true},
        {"the leaf scales",
         [&] {
             leaf.transform().localScale = {-1, 2, 1};
         },
         true},
        {"the middle's zero angle takes a sign",
         [&] {
             middle->transform().localRotation = 0;
             Transform::BeginReadPass();
             leaf.transform().PassWorldMatrix(&leafStamp);
             middle->transform().localRotation = -0.f;
         },
         true},
        {"the leaf moves under the other root", [&] { leaf.SetParent(&other); }, true},
        {"the other root moves", [&] { other.transform().localPosition.y = 4; }, true, true},
        {"back under a new middle",
         [&] {
             GameObject::DestroyImmediate(middle);
             middle = &GameObject::Create("Middle again", &root);
             middle->transform().localRotation = 45;
             leaf.SetParent(middle, false);
         },
         true},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        Transform::BeginReadPass();
        uint64_t stamp = 0, otherNow = 0;
        EXPECT_TRUE(same(leaf.transform().PassWorldMatrix(&stamp), leaf.transform().WorldMatrix()))
            << edit.what;
        EXPECT_TRUE(same(other.transform().PassWorldMatrix(&otherNow), other.transform().WorldMatrix()))
            << edit.what;
        EXPECT_EQ(stamp != leafStamp, edit.movesLeaf) << edit.what;
        EXPECT_EQ(otherNow != otherStamp, edit.movesOther) << edit.what;
        leafStamp = stamp;
        otherStamp = otherNow;
    }
}

TEST_F(Fixture, SceneLoadUnloadsOldAndKeepsPersistent) {
    auto& kept = GameObject::Create("Kept");
    kept.AddComponent<Recorder>("kept");
    SceneManager::DontDestroyOnLoad(kept);
    auto& gone = GameObject::Create("Gone");
    gone.AddComponent<Recorder>("gone");
    calls.clear();
    auto op = SceneManager::LoadSceneAsync("Empty");
    Frame::Step(1 / 60.f);
    EXPECT_FALSE(op->isDone) << "an asynchronous load completes on a later frame";
    Frame::Step(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "gone.OnDestroy"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "kept.OnDisable"), calls.end());
    EXPECT_NE(SceneManager::FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Fixture, FindWithTagSkipsInactiveObjectsAndSearchesThePersistentSceneLast) {
    auto& walls = GameObject::Create("Walls");
    auto& hidden = GameObject::Create("Hidden", &walls);
    hidden.tag = "MapCollider";
    hidden.SetActive(false);
    EXPECT_EQ(SceneManager::FindWithTag("MapCollider"), nullptr) << "an inactive object is not found";
    auto& kept = GameObject::Create("Kept");
    kept.tag = "MapCollider";
    SceneManager::DontDestroyOnLoad(kept);
    EXPECT_EQ(SceneManager::FindWithTag("MapCollider"), &kept);
    auto& left = GameObject::Create("Left", &walls);
    left.tag = "MapCollider";
    EXPECT_EQ(SceneManager::FindWithTag("MapCollider"), &left) << "the active scene comes first";
    hidden.SetActive(true);
    EXPECT_EQ(SceneManager::FindWithTag("MapCollider"), &hidden) << "children in order, depth first";
    EXPECT_EQ(SceneManager::FindWithTag("Untagged"), &walls);
}

// GetComponent keeps its last answers: they must follow every component that comes and goes, for
// more kinds than it keeps, through a base class and a second base.
TEST_F(Fixture, GetComponentAnswersWhatTheObjectCarriesAfterEveryChange) {
    GameObject& go = GameObject::Create("Thing");
    const auto askMany = [&go] {
        return std::vector<const void*>{go.GetComponent<Kind<0>>(), go.GetComponent<Kind<1>>(),
                                        go.GetComponent<Kind<2>>(), go.GetComponent<Kind<3>>(),
                                        go.GetComponent<Kind<4>>(), go.GetComponent<Kind<5>>(),
                                        go.GetComponent<Kind<6>>(), go.GetComponent<Kind<7>>()};
    };
    EXPECT_EQ(askMany(), std::vector<const void*>(8, nullptr));
    EXPECT_EQ(go.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(go.GetComponent<Listener>(), nullptr);

    Round& round = go.AddComponent<Round>();
    EXPECT_EQ(go.GetComponent<Shape>(), &round) << "a none kept from before it came";
    EXPECT_EQ(go.GetComponent<Round>(), &round);
    Heard& heard = go.AddComponent<Heard>();
    EXPECT_EQ(go.GetComponent<Listener>(), static_cast<Listener*>(&heard)) << "as its second base";
    EXPECT_EQ(go.GetComponent<Kind<3>>(), nullptr);
    Kind<3>& three = go.AddComponent<Kind<3>>();
    const std::vector<const void*> many = askMany();
    EXPECT_EQ(many[3], &three);
    EXPECT_EQ(std::count(many.begin(), many.end(), nullptr), 7);
    EXPECT_EQ(go.GetComponent<Listener>(), static_cast<Listener*>(&heard)) << "asked again after others";
    const GameObject& seen = go;
    EXPECT_EQ(seen.GetComponent<const Heard>(), &heard);

    EXPECT_EQ(go.GetComponent<Shape>(), &round);
    GameObject::Destroy(&round);
    EXPECT_EQ(go.GetComponent<Shape>(), &round) << "until the end of the frame";
    GameObject::FlushDestroyed();
    EXPECT_EQ(go.GetComponent<Shape>(), nullptr) << "gone";
    EXPECT_EQ(go.GetComponent<Round>(), nullptr);
    EXPECT_EQ(go.GetComponent<Heard>(), &heard);
    EXPECT_EQ(go.GetComponent<Kind<3>>(), &three);
}
