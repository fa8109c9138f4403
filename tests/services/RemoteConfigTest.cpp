// The remote switches: fetched once over loopback HTTP, each value checked, defaults until good
// values arrive, the last good values kept for the next start, and the switches reaching the
// battle screen, the lucky spin and the ad manager.
#include <gtest/gtest.h>

#include "app/Session.h"
#include "battle/GameScene.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "services/FirebaseRemote.h"
#include "services/RemoteSwitches.h"
#include "support/HttpTestServer.h"
#include "support/PlatformTestSupport.h"
#include "ui/PopupSpin.h"

using engine::test::HttpTestServer;
using namespace std::chrono_literals;

namespace {
// Points the process-wide FirebaseRemote at a small local HTTP server and checks what it makes of
// the answers. A value travels from the response body through a check for its key into the
// getters, and from there into static switches of GameScene and PopupSpin, so both ends are
// compared. Good values are also written to a file in the scratch folder, which LoadCache reads at
// the next start. Fetch has to pump the HTTP client itself, as no game loop runs here. The values
// below differ from the defaults in everything ExpectDefaults looks at, so a value that was not
// applied cannot pass unnoticed.
constexpr const char* kGood =
    R"({"level_show_inter":4,"time_show_inter":25,"show_aoa_level":5,"wait_aoa":2,"show_skill":false,)"
    R"("show_bonus_level":false,"check_internet":true,"android_version":"1.2.0","unknown_key":1})";

struct RemoteFixture : ::testing::Test {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    // One object shared by the whole process, so what a test leaves in it would reach the next
    // one. SetUp and TearDown both reset it for that reason.
    FirebaseRemote& remote = FirebaseRemote::Main();

    void SetUp() override {
        Session::Reset();
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        User::Instance().ResetForTests();
        User::Instance().Init();
        remote.Reset();
        // Reset changes only the remote object. The switches in GameScene and PopupSpin are copies
        // and keep their old values until they are applied again.
        RemoteSwitches::Apply(remote);
    }
    void TearDown() override {
        remote.Reset();
        RemoteSwitches::Apply(remote);
        Session::Reset();
        User::Instance().ResetForTests();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
    }
    // Fetches from `url` and pumps the answers until the fetch is done (at most five seconds).
    void Fetch(const std::string& url, std::chrono::milliseconds timeout = 2000ms) {
        remote.address = url;
        remote.timeout = timeout;
        remote.FetchDataAsync();
        const auto end = std::chrono::steady_clock::now() + 5s;
        // Answers are delivered by PumpCompleted, so without this loop the fetch would never
        // finish. FetchDone is set after a failure too, so IsInit has to tell whether values
        // arrived. Were it still true from an earlier fetch, nothing would be pumped, which is why
        // repeated fetches here come after a Reset.
        while (!remote.FetchDone && std::chrono::steady_clock::now() < end) {
            engine::HttpClient::Main().PumpCompleted();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(remote.FetchDone);
    }
    // Looks at the getters and at the static copies, since either could be left behind by the
    // other.
    void ExpectDefaults() {
        EXPECT_EQ(remote.WaitAOA(), 6);
        EXPECT_TRUE(remote.GetShowSkill());
        EXPECT_FALSE(remote.GetCheckInternet());
        EXPECT_TRUE(remote.GetShowBonusLevel());
        EXPECT_EQ(remote.GetInterFromLevel(), 2);
        EXPECT_EQ(remote.GetTimeShowInter(), 10.f);
        EXPECT_EQ(remote.GetVersion(), "0");
        EXPECT_TRUE(GameScene::show_skill);
        EXPECT_FALSE(GameScene::check_internet);
        EXPECT_TRUE(PopupSpin::show_bonus_level);
    }
};

TEST_F(RemoteFixture, TheFifteenKeysInOrderWithTheirDefaults) {
    const char* order[] = {"level_show_inter",
                           "android_version",
                           "ios_version",
                           "android_version_description",
                           "ios_version_description",
                           "android_force_update",
                           "ios_force_update",
                           "time_show_inter",
                           "show_aoa_level",
                           "app_id",
                           "app_id_android",
                           "wait_aoa",
                           "show_skill",
                           "show_bonus_level",
                           "check_internet"};
    // Stops the test on a different length, so the loop below cannot index past the end of the
    // defaults.
    ASSERT_EQ(remote.defaults.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(remote.defaults[i].first, order[i]);
    ExpectDefaults();
}

TEST_F(RemoteFixture, GoodValuesApplyAndAreKeptForTheNextStart) {
    HttpTestServer server({{"/config", {200, kGood}}});
    Fetch(server.Url("/config"));
    EXPECT_TRUE(remote.IsInit);
    EXPECT_EQ(remote.WaitAOA(), 2);
    EXPECT_EQ(remote.GetInterFromLevel(), 4);
    EXPECT_EQ(remote.GetTimeShowInter(), 25.f);
    EXPECT_EQ(remote.GetVersion(), "1.2.0");
    EXPECT_FALSE(GameScene::show_skill);
    EXPECT_TRUE(GameScene::check_internet);
    EXPECT_FALSE(PopupSpin::show_bonus_level);
    EXPECT_EQ(log.Count("Fetch completed successfully!"), 1);
    // A key that is not in the list of defaults is logged once and does not stop the others from
    // applying.
    EXPECT_EQ(log.Count("unknown key \"unknown_key\""), 1);
    // "show_aoa_level" 5: an app-open ad from level 5 on.
    User::Instance().Set(ItemID::PlayingLevel, 4);
    EXPECT_FALSE(remote.isShowAOA());
    User::Instance().Set(ItemID::PlayingLevel, 5);
    EXPECT_TRUE(remote.isShowAOA());

    // The next start, with no network: the kept values before any fetch.
    remote.Reset();
    RemoteSwitches::Apply(remote);
    ExpectDefaults();
    remote.LoadCache();
    EXPECT_EQ(remote.WaitAOA(), 2);
    EXPECT_FALSE(GameScene::show_skill);
    // The server above is still running, so a port with no listener is used to make the connection
    // fail.
    Fetch("http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/config");
    EXPECT_EQ(remote.WaitAOA(), 2) << "a failed fetch keeps the values held";
}

// Each row pairs one bad value with a good "show_skill": false, to show that values are refused
// one by one and not by the whole answer. A wait_aoa of 31, for example, leaves the default 6
// while show_skill still turns false. The long number for time_show_inter is too big for a 64-bit
// integer and must be refused, not wrapped or cut.
TEST_F(RemoteFixture, AValueThatFailsItsCheckIsLoggedByKeyAndIgnored) {
    const struct {
        const char* body;
        const char* key;
    } cases[] = {
        {R"({"wait_aoa":"3","show_skill":false})", "wait_aoa"},             // text for an int
        {R"({"wait_aoa":3.5,"show_skill":false})", "wait_aoa"},             // not whole
        {R"({"wait_aoa":31,"show_skill":false})", "wait_aoa"},              // above its range
        {R"({"show_aoa_level":-2,"show_skill":false})", "show_aoa_level"},  // below
        {R"({"time_show_inter":99999999999999999999,"show_skill":false})", "time_show_inter"},
        {R"({"check_internet":"true","show_skill":false})", "check_internet"},  // text for a bool
        {R"({"check_internet":1,"show_skill":false})", "check_internet"},
        {R"({"android_version":7,"show_skill":false})", "android_version"},
        {R"({"android_version":"a\nb","show_skill":false})", "android_version"},
    };
    for (const auto& c : cases) {
        // Without this the show_skill of the row before would still be false and the last check
        // would pass by itself. The log is cleared so that the count of 1 belongs to this row
        // alone.
        remote.Reset();
        engine::Log::ClearCaptured();
        HttpTestServer server({{"/config", {200, c.body}}});
        Fetch(server.Url("/config"));
        EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), 1) << c.body;
        EXPECT_EQ(remote.WaitAOA(), 6) << c.body;
        EXPECT_FALSE(remote.GetCheckInternet()) << c.body;
        EXPECT_EQ(remote.GetVersion(), "0") << c.body;
        EXPECT_EQ(remote.GetIntValue("show_aoa_level", -1), -1) << c.body;
        EXPECT_EQ(remote.GetTimeShowInter(), 10.f) << c.body;
        EXPECT_FALSE(remote.GetShowSkill()) << "the good value beside it applies: " << c.body;
    }
}

TEST_F(RemoteFixture, AFailedFetchLeavesTheDefaults) {
    const auto closed = HttpTestServer::ClosedPort();
    // The slow answer carries good values, so taking it late would break the check for defaults.
    // "/list" is valid JSON but not an object, and "/missing" fails by its status.
    HttpTestServer server({{"/slow", {200, kGood, {}, true, 3000ms}},
                           {"/broken", {200, "{not json"}},
                           {"/list", {200, "[1,2]"}},
                           {"/missing", {404, "no"}}});
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(closed) + "/config", server.Url("/slow"),
                                server.Url("/broken"), server.Url("/list"), server.Url("/missing")};
    for (const auto& url : urls) {
        remote.Reset();
        engine::Log::ClearCaptured();
        const auto start = std::chrono::steady_clock::now();
        Fetch(url, 300ms);
        // The slow server waits 3000 ms against a timeout of 300 ms, so a fetch that sat the
        // answer out would go past this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << url << ": the timeout holds";
        EXPECT_EQ(log.Count("Fetch failed for unknown reason"), 1) << url;
        EXPECT_FALSE(remote.IsInit) << url;
        ExpectDefaults();
        // Nothing may be kept from a failed fetch, or it would be loaded as the last good values
        // at the next start.
        EXPECT_FALSE(std::filesystem::exists(folder / "remote-config.json")) << url;
    }
}

TEST_F(RemoteFixture, ABrokenCacheIsMovedAsideAndTheDefaultsStay) {
    // Valid JSON of the wrong shape: "values" is a number, so being able to parse the file is not
    // enough for it to be accepted.
    engine::test::WriteFile(folder / "remote-config.json", "{\"values\": 5}");
    remote.LoadCache();
    ExpectDefaults();
    EXPECT_FALSE(std::filesystem::exists(folder / "remote-config.json"));
    EXPECT_EQ(log.Count("remote-config.json is not a kept configuration"), 1);
}

TEST_F(RemoteFixture, TheAdManagerTakesItsPacingOnceTheFetchIsDone) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Empty");
    auto& ads = engine::GameObject::Create("Managers").AddComponent<MyGame::AdsManager>();
    // Frames pass before any fetch to show that the manager does not pick up the remote defaults
    // early. Those are 10 and 2, which differ from its own 30 and 3, so a premature read would be
    // seen.
    for (int i = 0; i < 3; ++i) engine::Frame::Step(1 / 60.f);
    EXPECT_EQ(ads.interCooldown, 30.f) << "built-in until the fetch ends";
    EXPECT_EQ(ads.interFromLevel, 3);
    HttpTestServer server({{"/config", {200, R"({"time_show_inter":45,"level_show_inter":7})"}}});
    Fetch(server.Url("/config"));
    // The manager gets a few frames after the fetch to take over the new pacing.
    for (int i = 0; i < 3; ++i) engine::Frame::Step(1 / 60.f);
    EXPECT_EQ(ads.interCooldown, 45.f);
    EXPECT_EQ(ads.interFromLevel, 7);
}

}  // namespace
