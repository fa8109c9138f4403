/*
 * Stores newline-separated JSON events in one SQLite table keyed by event id, so a batch sent
 * twice adds nothing the second time. The constructor opens the file, creates the table and
 * prepares the one insert that Ingest reuses; ParseLine checks a line and fills the event bound to
 * that insert. A database failure undoes the whole batch, while a malformed line is only counted
 * and skipped. Count and ForEach read with statements of their own.
 */
#include "collector/EventDb.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace collector {
namespace {
using Json = nlohmann::json;
// Limits are in bytes, not characters, so accented text reaches them sooner.
constexpr std::size_t kMaxId = 96, kMaxName = 64, kMaxParams = 4096;

// The unsigned type matters: bytes from 0x80 up, as in UTF-8 text, pass here, but as negative
// chars they would fall below 0x20.
bool Printable(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

EventDb::EventDb(const std::filesystem::path& file) : file_(file) {
    // A constructor that throws gets no destructor call, so the handles are released here, the
    // statement before its connection. The message is copied first because it belongs to the
    // connection being closed.
    const auto fail = [&](const std::string& what) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        if (insert_) sqlite3_finalize(insert_);
        if (db_) sqlite3_close(db_);
        insert_ = nullptr;
        db_ = nullptr;
        throw std::runtime_error(file.string() + ": " + what + ": " + reason);
    };
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        fail("cannot open");
    // Waits up to five seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with NORMAL sync: a committed batch survives a crash of the collector, and readers
    // (tools/events) never block it.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS events("
        " id TEXT PRIMARY KEY NOT NULL,"
        " user TEXT NOT NULL DEFAULT '',"
        " ts INTEGER NOT NULL,"
        " kind TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " params TEXT NOT NULL,"
        " received INTEGER NOT NULL DEFAULT (CAST(strftime('%s','now') AS INTEGER))"
        ") WITHOUT ROWID;";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot prepare the events table");
    if (sqlite3_prepare_v3(db_,
                           "INSERT OR IGNORE INTO events(id,user,ts,kind,name,params) VALUES(?,?,?,?,?,?)",
                           -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK)
        fail("cannot prepare the insert");
}

EventDb::~EventDb() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

std::string EventDb::ParseLine(std::string_view line, StoredEvent& out) {
    // With exceptions off, broken JSON yields a discarded value, which is not an object either, so
    // the next check covers both cases.
    const Json json = Json::parse(line, nullptr, false);
    if (!json.is_object()) return "not a JSON object";
    const auto text = [&](const char* field, std::size_t limit, std::string& into,
                          bool required) -> std::string {
        const auto it = json.find(field);
        if (it == json.end()) return required ? std::string("no \"") + field + "\"" : "";
        if (!it->is_string()) return std::string("\"") + field + "\" is not a text";
        const auto& value = it->get_ref<const std::string&>();
        if (value.empty() && required) return std::string("\"") + field + "\" is empty";
        if (value.size() > limit || !Printable(value))
            return std::string("\"") + field + "\" is too long or unprintable";
        into = value;
        return "";
    };
    // All four checks run before the loop looks at them, and the first failure in this order is
    // reported. After an error the output may be partly filled, so it counts only when the answer
    // is empty.
    for (const auto& check : {text("id", kMaxId, out.id, true), text("name", kMaxName, out.name, true),
                              text("kind", 16, out.kind, true), text("user", kMaxId, out.user, false)})
        if (!check.empty()) return check;
    if (out.kind != "event" && out.kind != "property" && out.kind != "attribution")
        return "\"kind\" is neither event, property nor attribution";
    const auto ts = json.find("ts");
    if (ts == json.end() || !ts->is_number_integer()) return "\"ts\" is not a whole number";
    out.ts = ts->get<std::int64_t>();
    const auto params = json.find("params");
    if (params == json.end() || !params->is_object()) return "\"params\" is not an object";
    // The limit applies to this compact form, so whitespace between tokens in the sender's JSON
    // costs nothing.
    out.params = params->dump();
    if (out.params.size() > kMaxParams) return "\"params\" is too large";
    return "";
}

EventDb::IngestResult EventDb::Ingest(std::string_view lines) {
    IngestResult result;
    // IMMEDIATE takes the write lock now, so any wait for another writer happens before a line is
    // handled.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.error = sqlite3_errmsg(db_);
        return result;
    }
    StoredEvent event;
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        // Given "a\r\n\nb", the passes see "a", an empty line that is skipped, and "b", which
        // needs no closing newline.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (!ParseLine(line, event).empty()) {
            ++result.rejected;
            continue;
        }
        // SQLITE_STATIC makes no copy: the event's strings must stay unchanged until the step
        // below has run.
        sqlite3_bind_text(insert_, 1, event.id.data(), static_cast<int>(event.id.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, event.user.data(), static_cast<int>(event.user.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, event.ts);
        sqlite3_bind_text(insert_, 4, event.kind.data(), static_cast<int>(event.kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, event.name.data(), static_cast<int>(event.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 6, event.params.data(), static_cast<int>(event.params.size()),
                          SQLITE_STATIC);
        const int step = sqlite3_step(insert_);
        // Reset on success and failure alike, since the statement must be ready for the next bind
        // or batch; the result was saved beforehand.
        sqlite3_reset(insert_);
        if (step != SQLITE_DONE) {
            result.error = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            result.stored = result.duplicates = 0;
            return result;
        }
        // An ignored insert also ends in SQLITE_DONE, so only the change count reveals a duplicate
        // id. The row stored first stays as it was.
        if (sqlite3_changes(db_) > 0)
            ++result.stored;
        else
            ++result.duplicates;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        result.stored = result.duplicates = 0;
    }
    return result;
}

std::int64_t EventDb::Count() {
    sqlite3_stmt* count = nullptr;
    // Stays -1 if the query fails, which keeps a failure apart from an empty table's 0.
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return n;
}

void EventDb::ForEach(const std::function<void(const StoredEvent&)>& visit) {
    sqlite3_stmt* select = nullptr;
    // Each user's events come out in time order, with the id settling equal timestamps.
    if (sqlite3_prepare_v2(db_, "SELECT id,user,ts,kind,name,params FROM events ORDER BY user, ts, id", -1,
                           &select, nullptr) != SQLITE_OK)
        throw std::runtime_error(file_.string() + ": cannot read the events: " + sqlite3_errmsg(db_));
    // SQLite's text pointer lasts only until the next step, hence the copy into a string.
    const auto column = [&](int i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
        return std::string(text ? text : "");
    };
    // One object is refilled for each row, so a visitor must copy whatever it wants to keep.
    StoredEvent event;
    while (sqlite3_step(select) == SQLITE_ROW) {
        event.id = column(0);
        event.user = column(1);
        event.ts = sqlite3_column_int64(select, 2);
        event.kind = column(3);
        event.name = column(4);
        event.params = column(5);
        visit(event);
    }
    sqlite3_finalize(select);
}

}  // namespace collector
