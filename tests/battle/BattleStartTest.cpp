#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "support/BattleFixture.h"
#include "support/HttpTestServer.h"

namespace {
// Steps frames (pumping web answers as the app loop does) until the predicate holds or 5 s pass.
template <class P>
bool StepUntil(P done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::HttpClient::Main().PumpCompleted();
        BattleFixture::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}
}  // namespace

TEST_F(BattleFixture, BattleStartsPlayingAndSignalsTheUnits) {
    Load();
    int starts = 0;
    GameState stateAtStart = GameState::Prepare;
    GameEvent::OnStartGame.Add([&] {
        ++starts;
        stateAtStart = manager->state();
    });
    screen->btnPlay->onClick.Invoke();
    EXPECT_EQ(manager->state(), GameState::Playing);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stateAtStart, GameState::Playing) << "units get the signal after the state switch";
    EXPECT_TRUE(screen->isPlaying);
    EXPECT_FALSE(screen->btnPlay->gameObject().activeSelf()) << "the Battle button hides during the battle";
    EXPECT_FALSE(screen->btnPlay->interactable);
}

TEST_F(BattleFixture, ConnectionCheckDecidesWhetherTheBattleStarts) {
    engine::test::HttpTestServer server({{"/ok", {}}, {"/missing", {404, "no"}}});
    const struct {
        std::string url;
        bool starts;
    } cases[] = {
        {server.Url("/ok"), true},
        {server.Url("/missing"), false},  // a protocol error
        {"http://127.0.0.1:" + std::to_string(engine::test::HttpTestServer::ClosedPort()) + "/", false},
        {"file:///etc/passwd", false},  // only http and https are asked
    };
    for (const auto& c : cases) {
        Load();
        engine::test::LogCapture log;
        GameScene::check_internet = true;
        GameScene::connectionCheckUrl = c.url;
        int starts = 0;
        GameEvent::OnStartGame.Add([&] { ++starts; });
        screen->OnStart();
        EXPECT_FALSE(screen->btnPlay->interactable) << "no second press while the check runs";
        ASSERT_TRUE(StepUntil([&] { return starts > 0 || screen->btnPlay->interactable; })) << c.url;
        EXPECT_EQ(starts, c.starts ? 1 : 0) << c.url;
        EXPECT_EQ(manager->state(), c.starts ? GameState::Playing : GameState::Prepare) << c.url;
        EXPECT_EQ(log.Count("Connection Error") > 0, !c.starts) << c.url;
        if (!c.starts) {
            EXPECT_TRUE(screen->btnPlay->gameObject().activeSelf()) << "the Battle button works again";
        }
        GameEvent::ClearDelegates();
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(BattleFixture, NoConnectionCheckOnABonusLevel) {
    Load();
    GameScene::check_internet = true;
    GameScene::connectionCheckUrl =
        "http://127.0.0.1:" + std::to_string(engine::test::HttpTestServer::ClosedPort());
    manager->isLevelBonus = true;
    screen->OnStart();
    EXPECT_EQ(manager->state(), GameState::Playing);
}
