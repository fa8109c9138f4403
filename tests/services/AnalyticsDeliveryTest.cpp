// Events on their way to the collector: batches over loopback HTTP, kept on disk until the
// collector acknowledges them, none lost across a kill or a restart, repeats dropped by their ids.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "services/AnalyticsStore.h"
#include "support/HttpTestServer.h"
#include "support/LocalCollector.h"
#include "support/PlatformTestSupport.h"

using MyGame::AnalyticsLine;
using MyGame::AnalyticsStore;
using namespace std::chrono_literals;

namespace {
// One folder plays the part of one installation. Several stores are opened on it in turn, so each
// finds the outbox and acknowledgement file that the one before it left behind.
struct DeliveryFixture : ::testing::Test {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;

    void SetUp() override { engine::AtomicFile::SetSyncEnabled(false); }
    void TearDown() override { engine::AtomicFile::SetSyncEnabled(true); }

    // Short waits keep the tests quick, and small batches make even a modest number of events need
    // several requests: 120 lines at 25 a batch take at least five.
    AnalyticsStore::Options Options(std::string url) const {
        AnalyticsStore::Options options;
        options.folder = folder.Path();
        options.collectorUrl = std::move(url);
        options.batchLines = 25;
        options.retryMin = 10ms;
        options.retryMax = 80ms;
        options.idle = 20ms;
        options.firstSend = 0ms;
        options.requestTimeout = 3000ms;
        return options;
    }
    // ASSERT_TRUE in a helper leaves only the helper, so the test itself goes on after a refused
    // record.
    static void RecordLevels(AnalyticsStore& store, int count) {
        for (int i = 0; i < count; ++i) {
            const AnalyticsParam params[] = {AnalyticsParam::Int("level", i)};
            ASSERT_TRUE(store.Record(AnalyticsLine::Kind::Event, "level_start", params));
        }
    }
    // Returns the ids in file order. A line that is not whole JSON makes parse throw, so this is
    // for outboxes without a torn end.
    std::vector<std::string> OutboxIds() const {
        std::vector<std::string> ids;
        std::istringstream in(engine::test::ReadFile(folder / "analytics-outbox.jsonl"));
        for (std::string line; std::getline(in, line);)
            ids.push_back(nlohmann::json::parse(line)["id"].get<std::string>());
        return ids;
    }
    // Sorted, because the order in the database is not what is being tested. A vector keeps
    // duplicates, so an event stored twice makes the comparison fail.
    static std::vector<std::string> StoredIds(engine::test::LocalCollector& collector) {
        std::vector<std::string> ids;
        collector.db.ForEach([&](const collector::StoredEvent& e) { ids.push_back(e.id); });
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(DeliveryFixture, EveryEventReachesTheCollectorOnceEvenWhenHalfTheBatchesFail) {
    // The first round has no forced failures. In the second, some batches must fail and be sent
    // again, and the count must still be exactly 120.
    for (int failEvery : {0, 2}) {
        engine::test::TempFolder db;
        engine::test::LocalCollector collector(db.Path(), failEvery);
        ASSERT_TRUE(collector.Listening());
        AnalyticsStore store(Options(collector.Url()));
        RecordLevels(store, 120);
        ASSERT_TRUE(store.WaitUntilDelivered(15s)) << failEvery;
        EXPECT_EQ(collector.db.Count(), 120) << failEvery;
        const auto stats = store.GetStats();
        EXPECT_EQ(stats.linesAcknowledged, 120u);
        if (failEvery) {
            EXPECT_GT(stats.batchesFailed, 0u);
        }
        store.Close();
        EXPECT_EQ(std::filesystem::file_size(folder / "analytics-outbox.jsonl"), 0u)
            << "emptied once delivered";
        std::filesystem::remove_all(folder.Path() / "analytics-outbox.jsonl");
        // The acknowledgement file holds an offset into the outbox, so the two are removed
        // together before the next round reuses the folder.
        std::filesystem::remove_all(folder.Path() / "analytics-outbox.ack");
    }
}

TEST_F(DeliveryFixture, KeptAcrossAKillAndSentAgainWithTheSameIds) {
    // A run that records while the collector is down and is killed without closing its store.
    const std::string outcome = engine::test::RunInChild([&]() -> std::string {
        // Nothing listens on a closed port, so no line can be acknowledged and all must stay in
        // the outbox.
        auto store = std::make_unique<AnalyticsStore>(Options(
            "http://127.0.0.1:" + std::to_string(engine::test::HttpTestServer::ClosedPort()) + "/events"));
        RecordLevels(*store, 60);
        // Waits for the lines to be written. Without it the child could end with some of the 60
        // still in memory.
        store->Flush();
        store.release();  // never closed: the child ends with the writer still running, as a kill would
        return "";
    });
    ASSERT_EQ(outcome, "");
    // Read before the torn line is added below, which would not parse.
    const auto kept = OutboxIds();
    ASSERT_EQ(kept.size(), 60u) << "everything written before the kill is on disk";
    // A line torn by the kill in the middle of its append is dropped, never sent.
    engine::test::WriteFile(folder / "analytics-outbox.jsonl",
                            engine::test::ReadFile(folder / "analytics-outbox.jsonl") + "{\"id\":\"torn");

    engine::test::TempFolder db;
    engine::test::LocalCollector collector(db.Path());
    {
        // The inner scope ends this store before its files are replaced further down.
        AnalyticsStore next(Options(collector.Url()));
        ASSERT_TRUE(next.WaitUntilDelivered(15s));
    }
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredIds(collector), expected);

    // The acknowledgement is lost (a crash right after the collector stored the batch): the same
    // lines go again and the collector keeps one of each.
    engine::test::WriteFile(folder / "analytics-outbox.jsonl", [&] {
        std::string lines;
        // Rebuilds the outbox from what the collector stored, with the original ids. The
        // parameters are stored as text and are parsed back, otherwise they would go out as a
        // quoted string and not as an object.
        collector.db.ForEach([&](const collector::StoredEvent& e) {
            lines += nlohmann::json{{"id", e.id},     {"user", e.user},
                                    {"ts", e.ts},     {"kind", e.kind},
                                    {"name", e.name}, {"params", nlohmann::json::parse(e.params)}}
                         .dump() +
                     "\n";
        });
        return lines;
    }());
    // Without an offset the next store begins at the first line, so every line really is sent a
    // second time.
    std::filesystem::remove(folder / "analytics-outbox.ack");
    {
        AnalyticsStore again(Options(collector.Url()));
        ASSERT_TRUE(again.WaitUntilDelivered(15s));
    }
    EXPECT_EQ(StoredIds(collector), expected);
}

TEST_F(DeliveryFixture, RetriesWithBackOffWhileTheCollectorIsDown) {
    const auto closed = engine::test::HttpTestServer::ClosedPort();
    AnalyticsStore store(Options("http://127.0.0.1:" + std::to_string(closed) + "/events"));
    RecordLevels(store, 5);
    std::this_thread::sleep_for(400ms);
    const auto stats = store.GetStats();
    store.Close();
    // 10 ms doubling to 80 ms: a handful of tries in 400 ms, not hundreds.
    EXPECT_GE(stats.batchesFailed, 2u);
    // If a try took no time, they would fall at 0, 10, 30, 70, 150, 230, 310 and 390 ms, which
    // makes 8. The bounds leave room for slow or uneven timing on either side.
    EXPECT_LE(stats.batchesFailed, 12u);
    EXPECT_EQ(OutboxIds().size(), 5u);
}

TEST_F(DeliveryFixture, ABadAddressOrAckFileIsNamedAndNothingIsLost) {
    {
        // An address that isn't HTTP is turned down when the store opens: it says so once and
        // makes no outbox, while Record() still succeeds.
        AnalyticsStore store(Options("file:///etc/passwd"));
        RecordLevels(store, 3);
    }
    EXPECT_EQ(log.Count("analytics collector not used"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics-outbox.jsonl"));

    engine::test::TempFolder db;
    engine::test::LocalCollector collector(db.Path());
    // An unreadable offset must not stop delivery or skip lines. It is reported once, and all four
    // events still arrive.
    engine::test::WriteFile(folder / "analytics-outbox.ack", "garbage");
    AnalyticsStore store(Options(collector.Url()));
    RecordLevels(store, 4);
    ASSERT_TRUE(store.WaitUntilDelivered(15s));
    EXPECT_EQ(collector.db.Count(), 4);
    EXPECT_EQ(log.Count("analytics-outbox.ack is not an offset"), 1);
}

}  // namespace
