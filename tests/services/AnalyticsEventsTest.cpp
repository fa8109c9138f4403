// Every event and user property the game sends, with its exact name and parameters, as it lands in
// the local log; and the line format itself (escaping, cutting, unique ids).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/Session.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "services/AnalyticsLine.h"
#include "services/AnalyticsStore.h"
#include "services/FirebaseManager.h"
#include "support/PlatformTestSupport.h"

using MyGame::AnalyticsLine;
using MyGame::AnalyticsStore;
using MyGame::FirebaseManager;
using Json = nlohmann::json;

namespace {
std::vector<std::string> RawLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(engine::test::ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives one object for each raw line in the same order, so tests can use one index for both lists.
// A line that is not valid JSON throws and fails the test.
std::vector<Json> Lines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    for (const std::string& line : RawLines(file)) lines.push_back(Json::parse(line));
    return lines;
}

// The parameters exactly as written, in the order sent.
std::string ParamsText(const std::string& line) {
    // Works on the raw text because a parsed object sorts its keys and would lose the order sent.
    // The key with its quotes and colon is 9 characters long, and the tenth taken off is the
    // line's closing brace, so params must be the last key. In {"params":{}} the key is found at 1
    // and the length is 13, so 2 characters are taken from position 10: {}.
    const auto at = line.find("\"params\":");
    return at == std::string::npos ? "" : line.substr(at + 9, line.size() - at - 10);
}

struct AnalyticsFixture : ::testing::Test {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    std::unique_ptr<AnalyticsStore> store;
    // Not owned here: the component belongs to its game object in the scene.
    FirebaseManager* manager = nullptr;

    void SetUp() override {
        Session::Reset();
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        User::Instance().ResetForTests();
        User::Instance().Init();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        AnalyticsStore::Options options;
        options.folder = folder.Path();
        store = std::make_unique<AnalyticsStore>(options);
        // Must be set before the component starts, since a manager that finds no store stays
        // uninitialised.
        FirebaseManager::store = store.get();
        manager = &engine::GameObject::Create("Managers").AddComponent<FirebaseManager>();
        // Its dependency check answers on a later frame.
        for (int i = 0; i < 3; ++i) engine::Frame::Step(1 / 60.f);
        ASSERT_TRUE(manager->firebaseInitialized());
    }
    // The manager's static pointer and the analytics hooks are cleared before the store is
    // destroyed, so the profile reset that follows has no way to report into it.
    void TearDown() override {
        Session::Reset();
        FirebaseManager::store = nullptr;
        UserAnalytics::Disconnect();
        store.reset();
        User::Instance().ResetForTests();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
    }
    std::vector<Json> Recorded() {
        // Records may still be waiting to be written, so they are flushed before the file is read.
        store->Flush();
        return Lines(folder / "analytics.jsonl");
    }
};

TEST_F(AnalyticsFixture, EveryEventAndPropertyWithItsNameAndParameters) {
    User& user = User::Instance();
    // This write sends an event of its own, so the lines are counted after it. It also supplies
    // the level 4 in those rows whose call passes no level.
    user.Set(ItemID::PlayingLevel, 4);  // level_reach 4
    const std::size_t before = Recorded().size();
    // One row for each line expected in the log, in sending order. Types matter as well as names:
    // level_start sends its level as a number, while winrate sends all its values as text.
    const struct {
        std::function<void()> send;
        const char* kind;
        const char* name;
        const char* params;  // as sent, in order
    } cases[] = {
        {[] { UserAnalytics::LevelStart(4); }, "event", "level_start", R"({"level":4})"},
        {[] { UserAnalytics::LevelEnd(true, 4, 65); }, "event", "level_win", R"({"level":4,"time":65})"},
        {[] { UserAnalytics::LevelEnd(false, 4, 12); }, "event", "level_lose", R"({"level":4,"time":12})"},
        {[this] { manager->RewardedVideoShow("BuyMeele"); }, "event", "rewarded_video_show",
         R"({"level":4,"placement":"BuyMeele"})"},
        {[this] { manager->InterstitialShow("PopupCard"); }, "event", "Interstitial_show",
         R"({"level":4,"placement":"PopupCard"})"},
        {[] { UserAnalytics::IapPurchased(ItemID::RemoveAds); }, "event", "iapPurchased",
         R"({"item_id":"RemoveAds","level":4})"},
        {[this] { manager->TutorialBegin(); }, "event", "tutorial_begin", "{}"},
        {[this] { manager->TutorialComplete(); }, "event", "tutorial_complete", "{}"},
        {[this] { manager->winrate(4, true, 2); }, "event", "winrate",
         R"({"level":"4","status":"win","firstWinCount":"2"})"},
        {[this] { manager->winrate(4, false, 0); }, "event", "winrate",
         R"({"level":"4","status":"lose","firstWinCount":"0"})"},
        {[] { UserAnalytics::AdImpression("LocalAdNetwork", "ml-rewarded-1", "REWARDED", 0.0125); }, "event",
         "ad_impression",
         R"({"ad_platform":"LocalAdNetwork","ad_source":"LocalAdNetwork","ad_unit_name":"ml-rewarded-1","ad_format":"REWARDED","value":0.0125,"currency":"USD"})"},
        {[] { UserAnalytics::UserProperty("days_playing", "3"); }, "property", "days_playing",
         R"({"value":"3"})"},
    };
    for (const auto& c : cases) c.send();
    // The two ad events also leave a copy without values for the install-attribution service.
    std::vector<Json> lines;
    std::vector<std::string> raw, attributions;
    const auto all = Recorded();
    const auto allRaw = RawLines(folder / "analytics.jsonl");
    // The attribution copies stand among the other lines. They are taken out of both lists here,
    // since a single one left in would shift every later row against its expected line.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]["kind"] == "attribution") {
            attributions.push_back(all[i]["name"].get<std::string>() + " " + ParamsText(allRaw[i]));
            continue;
        }
        lines.push_back(all[i]);
        raw.push_back(allRaw[i]);
    }
    EXPECT_EQ(attributions, (std::vector<std::string>{"rewarded_video_show {}", "Interstitial_show {}"}));
    // Stops the test on a wrong count, because the loop below reads up to before + the number of
    // rows.
    ASSERT_EQ(lines.size(), before + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Json& line = lines[before + i];
        EXPECT_EQ(line["kind"], cases[i].kind) << cases[i].name;
        EXPECT_EQ(line["name"], cases[i].name);
        EXPECT_EQ(ParamsText(raw[before + i]), cases[i].params) << cases[i].name;
    }
}

TEST_F(AnalyticsFixture, GoldWritesReportCurrencyAndTotalsThroughTheProfile) {
    User& user = User::Instance();
    // Start-up and the profile have already written lines, so only those from this point on are
    // compared.
    const auto start = Recorded().size();
    user.Set(ItemID::Gold, user[ItemID::Gold] + 50, AdLocation::BuyMeele);
    user.Set(ItemID::Gold, user[ItemID::Gold] - 20, AdLocation::BuyHero);
    user.Set(ItemID::Gold, user[ItemID::Gold], AdLocation::BuyHero);   // unchanged: a spend of 0
    user.Set(ItemID::Gold, user[ItemID::Gold] + 7, AdLocation::None);  // no placement: nothing
    user.Set(ItemID::days_playing, 2);
    const auto lines = Recorded();
    const auto raw = RawLines(folder / "analytics.jsonl");
    std::vector<std::string> got;
    for (std::size_t i = start; i < lines.size(); ++i)
        got.push_back(lines[i]["name"].get<std::string>() + " " + ParamsText(raw[i]));
    // Each write with a placement gives two lines, the currency event and a total. The total
    // carries the amount of that one write and is not a running sum: after a spend of 20, the
    // unchanged write reports 0 and not 20.
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"(earn_virtual_currency {"item_id":"Gold","value":50,"placement":"BuyMeele"})",
                       R"(total_earn {"value":"50"})",
                       R"(spend_virtual_currency {"item_id":"Gold","value":20,"placement":"BuyHero"})",
                       R"(total_spent {"value":"20"})",
                       R"(spend_virtual_currency {"item_id":"Gold","value":0,"placement":"BuyHero"})",
                       R"(total_spent {"value":"0"})",
                       R"(days_playing {"value":"2"})",
                   }));
}

TEST_F(AnalyticsFixture, NothingIsSentBeforeInitialisationOrWithoutABackEnd) {
    const auto start = Recorded().size();
    // No frame is stepped after this, so its dependency check has not answered yet and ordinary
    // events are refused.
    auto& second = engine::GameObject::Create("Other").AddComponent<FirebaseManager>();
    EXPECT_FALSE(second.firebaseInitialized());
    EXPECT_FALSE(second.LogEvent("level_start", {AnalyticsParam::Int("level", 1)}));
    // Ad revenue is the one report that does not wait for the initialisation.
    second.AdImpression("net", "unit", "BANNER", 0.001);
    FirebaseManager::store = nullptr;
    auto& third = engine::GameObject::Create("Third").AddComponent<FirebaseManager>();
    // Start() is called by hand so that the missing store is noticed at once, without stepping a
    // frame that would also initialise the second manager.
    third.Start();
    EXPECT_FALSE(third.firebaseInitialized());
    EXPECT_EQ(log.Count("analytics unavailable"), 1);
    FirebaseManager::store = store.get();
    const auto lines = Recorded();
    // Exactly one line was added, so the refused level_start left no trace in the file.
    ASSERT_EQ(lines.size(), start + 1);
    EXPECT_EQ(lines.back()["name"], "ad_impression");
}

TEST(AnalyticsLine, FormatsValidJsonWhateverTheTexts) {
    const std::string longText(2000, 'x');
    // The first four texts must come back unchanged through escaping, control characters and
    // multi-byte letters. The explicit length 11 counts the line break and the final control byte.
    // The last two are too long to fit, and the final one ends in two four-byte characters so that
    // a cut near the end of the text could fall inside one.
    const struct {
        std::string text;
        std::string stored;  // what the parameter reads back as
        bool cut;
    } cases[] = {
        {"BuyMeele", "BuyMeele", false},
        {"quote\" back\\slash", "quote\" back\\slash", false},
        {std::string("line\nbreak\x01", 11), std::string("line\nbreak\x01", 11), false},
        {"żółw 🐢", "żółw 🐢", false},
        {longText, "", true},  // cut: checked for prefix below
        {std::string(470, 'a') + "🐢🐢", "", true},
    };
    for (const auto& c : cases) {
        AnalyticsLine line;
        const AnalyticsParam params[] = {AnalyticsParam::Int("level", -3),
                                         AnalyticsParam::Text("placement", c.text)};
        // The id is the first argument joined to the sequence number, here 42, by a hyphen. The
        // second argument becomes the user.
        line.Format("0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", 42, 1767400000123,
                    AnalyticsLine::Kind::Event, "level_win", params);
        const std::string_view view = line.View();
        ASSERT_LE(view.size(), AnalyticsLine::kCapacity);
        ASSERT_EQ(view.back(), '\n');
        // With exceptions off, bad JSON gives a discarded value, so the next check can fail and
        // print the line. The parser also rejects broken UTF-8, so a character cut in half is
        // caught here.
        const Json json = Json::parse(view, nullptr, false);
        ASSERT_TRUE(json.is_object()) << view;
        EXPECT_EQ(json["id"], "0123456789abcdef0123456789abcdef-42");
        EXPECT_EQ(json["user"], "fedcba9876543210fedcba9876543210");
        EXPECT_EQ(json["ts"], 1767400000123);
        EXPECT_EQ(json["params"]["level"], -3);
        // A shortened line says so with a cut key, and a complete one must not have it.
        EXPECT_EQ(json.contains("cut"), c.cut) << view;
        if (!c.cut) {
            EXPECT_EQ(json["params"]["placement"], c.stored);
        } else if (json["params"].contains("placement")) {
            const auto kept = json["params"]["placement"].get<std::string>();
            // Whatever was kept has to be a prefix of the original. The parameter may also have
            // been dropped altogether, in which case there is nothing to compare.
            EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << "cut inside a character";
        }
    }
}

TEST(AnalyticsStoreFiles, IdsAreUniqueAcrossRunsAndTheLogRotatesAtItsLimit) {
    engine::test::TempFolder folder;
    engine::AtomicFile::SetSyncEnabled(false);
    std::set<std::string> ids;
    std::string user;
    // Both runs share one folder, so the second has to take up the stored user id and still
    // produce ids that the first did not use.
    for (int run = 0; run < 2; ++run) {
        AnalyticsStore::Options options;
        options.folder = folder.Path();
        // Small enough that 40 events a run pass the limit and force a rotation.
        options.rotateBytes = 4000;
        AnalyticsStore store(options);
        if (run == 0) user = store.UserId();
        EXPECT_EQ(store.UserId(), user) << "the installation keeps its identifier";
        const AnalyticsParam params[] = {AnalyticsParam::Int("level", run)};
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(store.Record(AnalyticsLine::Kind::Event, "level_start", params));
        // Closing writes out what is left and frees the files for the next run and for the checks
        // below.
        store.Close();
    }
    // Every line is in the current log or the one rotated before it; none is torn.
    std::size_t total = 0;
    for (const char* name : {"analytics.jsonl", "analytics.1.jsonl"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_LE(std::filesystem::file_size(folder / name), 4000u);
        for (const Json& line : Lines(folder / name)) {
            // The set drops repeats while total counts every line, so the two numbers differ as
            // soon as one id occurs twice, within a file or across both.
            ids.insert(line["id"].get<std::string>());
            ++total;
        }
    }
    EXPECT_EQ(ids.size(), total) << "an id repeats";
    EXPECT_GT(total, 0u);
    // The switch is global and this test has no fixture to put it back.
    engine::AtomicFile::SetSyncEnabled(true);
}

}  // namespace
