// The collector's store: one row per event id, whatever is sent again, and lines that are not
// events skipped without losing the rest of their batch.
#include <gtest/gtest.h>

#include "collector/EventDb.h"
#include "support/PlatformTestSupport.h"

namespace {
std::string Event(const std::string& id, const std::string& name = "level_start") {
    return R"({"id":")" + id + R"(","user":"u1","ts":1,"kind":"event","name":")" + name +
           R"(","params":{"level":0}})" + "\n";
}
}  // namespace

TEST(EventDb, StoresEachIdOnceAndSkipsWhatIsNotAnEvent) {
    engine::test::TempFolder folder;
    collector::EventDb db(folder / "events.sqlite");
    const struct {
        std::string batch;
        int stored, duplicates, rejected;
    } cases[] = {
        {Event("r-1") + Event("r-2"), 2, 0, 0},
        {Event("r-2") + Event("r-3"), 1, 1, 0},  // a batch sent again after a lost answer
        {Event("r-4") + Event("r-4"), 1, 1, 0},  // the same line twice in one batch
        {"not json\n" + Event("r-5") + "\n\r\n", 1, 0, 1},
        {R"({"id":"r-6","ts":1,"kind":"event","name":"x","params":[]})"
         "\n",
         0, 0, 1},
        {R"({"id":"","ts":1,"kind":"event","name":"x","params":{}})"
         "\n",
         0, 0, 1},
        {R"({"id":"r-7","ts":"1","kind":"event","name":"x","params":{}})"
         "\n",
         0, 0, 1},
        {R"({"id":"r-8","ts":1,"kind":"other","name":"x","params":{}})"
         "\n",
         0, 0, 1},
        {R"({"id":"r-9","ts":1,"kind":"event","name":"a)"
         "\x01"
         R"(b","params":{}})"
         "\n",
         0, 0, 1},
        {Event("r-10"), 1, 0, 0},  // no line break at the end
        // the copy of an ad event for the install-attribution service
        {R"({"id":"r-11","ts":1,"kind":"attribution","name":"rewarded_video_show","params":{}})"
         "\n",
         1, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto result = db.Ingest(c.batch);
        EXPECT_EQ(result.error, "") << c.batch;
        EXPECT_EQ(result.stored, c.stored) << c.batch;
        EXPECT_EQ(result.duplicates, c.duplicates) << c.batch;
        EXPECT_EQ(result.rejected, c.rejected) << c.batch;
    }
    EXPECT_EQ(db.Count(), 7);
    // Kept across a restart of the collector.
    collector::EventDb reopened(folder / "events.sqlite");
    EXPECT_EQ(reopened.Count(), 7);
    EXPECT_EQ(reopened.Ingest(Event("r-1")).duplicates, 1);
}

TEST(EventDb, AFileThatIsNotADatabaseIsNamed) {
    engine::test::TempFolder folder;
    engine::test::WriteFile(folder / "events.sqlite", std::string(4096, 'x'));
    try {
        collector::EventDb db(folder / "events.sqlite");
        FAIL() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("events.sqlite"), std::string::npos) << e.what();
    }
}
