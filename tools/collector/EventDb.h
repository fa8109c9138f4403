#pragma once
// The collector's store: analytics events in one SQLite database, one row per event, the event's id
// its primary key, so a batch sent again (after a lost answer, a crash, a restart of the game)
// stores nothing twice. Ingest takes a batch in the game's format (JSON lines, docs/ANALYTICS.md)
// in one transaction; a line that is not an event is counted and skipped, never stored.
// Also reads the events back, in the order they happened, for tools/events.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace collector {

// One stored event, as read back.
struct StoredEvent {
    std::string id, user, kind, name, params;  // params: the JSON object's text
    std::int64_t ts = 0;
};

class EventDb {
public:
    struct IngestResult {
        int stored = 0, duplicates = 0, rejected = 0;
        std::string error;  // the database failed: nothing of the batch is stored
    };

    // Opens (creating if needed) the database; throws std::runtime_error naming the file.
    explicit EventDb(const std::filesystem::path& file);
    ~EventDb();
    EventDb(const EventDb&) = delete;
    EventDb& operator=(const EventDb&) = delete;

    IngestResult Ingest(std::string_view lines);
    std::int64_t Count();
    // Every event, ordered by player, time and id.
    void ForEach(const std::function<void(const StoredEvent&)>& visit);

    // Checks one line of a batch; fills `out` (params as compact JSON) or answers why not.
    static std::string ParseLine(std::string_view line, StoredEvent& out);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace collector
