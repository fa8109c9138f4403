#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/GameEvent.h"
#include "core/MyWaitForSeconds.h"
#include "core/Singleton.h"
#include "core/WaitForSecondsCache.h"
#include "core/WaitForSecondsWhile.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
struct Listener {
    int calls = 0;
    void OnStart() { ++calls; }
};

// Each test on a fresh session: the hub without listeners, an empty scene, the clock at zero.
struct GameEventTest : ::testing::Test {
    void SetUp() override {
        Session::Reset();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override { Session::Reset(); }
};
}  // namespace

TEST_F(GameEventTest, HandlerAddedTwiceRunsTwiceAndOneRemoveTakesBoth) {
    Listener l;
    GameEvent::OnStartGame.Add(&l, &Listener::OnStart);
    GameEvent::OnStartGame.Add(&l, &Listener::OnStart);
    GameEvent::OnStartGame.Invoke();
    EXPECT_EQ(l.calls, 2);
    GameEvent::OnStartGame.Remove(&l, &Listener::OnStart);
    GameEvent::OnStartGame.Invoke();
    EXPECT_EQ(l.calls, 2);
}

TEST_F(GameEventTest, RemoveBeforeAddKeepsOneSubscription) {
    Listener l;
    for (int i = 0; i < 3; ++i) {  // a screen shown three times
        GameEvent::OnStartGame.Remove(&l, &Listener::OnStart);
        GameEvent::OnStartGame.Add(&l, &Listener::OnStart);
    }
    GameEvent::OnStartGame.Invoke();
    EXPECT_EQ(l.calls, 1);
}

TEST_F(GameEventTest, ClearDelegatesEmptiesEveryEventAndKeepsThemUsable) {
    int state = 0, items = 0;
    GameEvent::OnGameStateChanged.Add([&](GameState) { ++state; });
    GameEvent::OnItemChanged.Add([&](ItemID, int) { ++items; });
    GameEvent::OnKillICE.Add([](MainCharacter*) {});
    GameEvent::ClearDelegates();
    EXPECT_EQ(GameEvent::ListenerCount(), 0u);
    GameEvent::OnGameStateChanged.Invoke(GameState::Playing);
    GameEvent::OnItemChanged.Invoke(static_cast<ItemID>(1), 1);
    EXPECT_EQ(state + items, 0);
    GameEvent::OnGameStateChanged.Add([&](GameState) { ++state; });
    GameEvent::OnGameStateChanged.Invoke(GameState::Win);
    EXPECT_EQ(state, 1);
}

namespace {
// An event declared after the hub was written, as a later change would add one to it.
struct LaterEvents {
    static inline GameEvent::Event<int> OnSomethingNew;
};
}  // namespace

TEST_F(GameEventTest, ClearDelegatesReachesAnEventAddedLater) {
    int heard = 0;
    LaterEvents::OnSomethingNew.Add([&](int) { ++heard; });
    EXPECT_EQ(GameEvent::ListenerCount(), 1u) << "counted with the hub's own";
    GameEvent::ClearDelegates();
    LaterEvents::OnSomethingNew.Invoke(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(GameEvent::ListenerCount(), 0u);
}

TEST_F(GameEventTest, ChangesDuringARaiseApplyFromTheNext) {
    int late = 0, first = 0;
    engine::EventToken self;
    self = GameEvent::OnEndGame.Add([&](bool) {
        ++first;
        GameEvent::OnEndGame.Add([&](bool) { ++late; });
        GameEvent::OnEndGame.Remove(self);
    });
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0) << "a listener added during the raise waits for the next one";
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    GameEvent::ClearDelegates();

    // A listener that removes a later one: the raise runs on the list as it was when it began.
    int second = 0, third = 0;
    engine::EventToken secondToken;
    GameEvent::OnEndGame.Add([&](bool) { GameEvent::OnEndGame.Remove(secondToken); });
    secondToken = GameEvent::OnEndGame.Add([&](bool) { ++second; });
    GameEvent::OnEndGame.Add([&](bool) { ++third; });
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(second, 1) << "removed during the raise, it still runs in it";
    EXPECT_EQ(third, 1);
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(second, 1) << "and no more after";
    EXPECT_EQ(third, 2);
}

namespace {
struct Board : Singleton<Board> {};
}  // namespace

TEST_F(GameEventTest, SingletonFindsAnInactiveObjectAndKeepsTheFirst) {
    auto& parent = engine::GameObject::Create("Parent");
    auto& child = engine::GameObject::Create("Child", &parent);
    Board& first = child.AddComponent<Board>();
    parent.SetActive(false);
    EXPECT_EQ(Board::Instance(), &first);
    auto& other = engine::GameObject::Create("Other");
    other.AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &first) << "a second object does not replace the first";
    engine::GameObject::DestroyImmediate(&parent);
    EXPECT_FALSE(Board::HasInstance());
    EXPECT_EQ(Board::Instance(), other.GetComponent<Board>()) << "found again after the first is destroyed";
}

TEST_F(GameEventTest, WaitHelpers) {
    EXPECT_EQ(&WaitForSecondsCache::Get(0.2f), &WaitForSecondsCache::Get(0.2f));
    EXPECT_NE(&WaitForSecondsCache::Get(0.5f), &WaitForSecondsCache::Get(0.50000006f))
        << "keys are exact floats";
    EXPECT_NE(&WaitForSecondsCache::Get(1), &WaitForSecondsCache::GetRealTime(1));

    MyWaitForSeconds zero(0);
    EXPECT_FALSE(zero.MoveNext()) << "a zero wait finishes on its first step";
    MyWaitForSeconds half(0.5f);
    for (int i = 0; i < 20; ++i) engine::Frame::Step(1 / 60.f);
    EXPECT_TRUE(half.MoveNext());
    for (int i = 0; i < 11; ++i) engine::Frame::Step(1 / 60.f);
    EXPECT_FALSE(half.MoveNext());
    half.Reset();
    EXPECT_TRUE(half.MoveNext());

    bool condition = true;
    WaitForSecondsWhile bounded([&] { return condition; }, 0.25f);
    EXPECT_TRUE(bounded.KeepWaiting());
    for (int i = 0; i < 20; ++i) engine::Frame::Step(1 / 60.f);
    EXPECT_FALSE(bounded.KeepWaiting()) << "gives up after its delay";
    WaitForSecondsWhile released([&] { return condition; }, 10);
    condition = false;
    EXPECT_FALSE(released.KeepWaiting());
}
