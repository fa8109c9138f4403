#pragma once
// Where analytics events go: the local back end and, when a collector address is set, the sender
// that delivers them to it. The main thread only formats a line into the queue (Record); one
// writer thread does the rest, so no frame waits for a disk or a network:
//   - every line is appended to "analytics.jsonl" in the data folder, which is rotated to
//     "analytics.1.jsonl" (replacing the older one) once it passes `rotateBytes`;
//   - with a collector, every line is also appended to the outbox "analytics-outbox.jsonl" and
//     synced before anything is sent. Batches of whole lines are POSTed from the acknowledged
//     offset (kept in "analytics-outbox.ack", written atomically) and the offset moves only when
//     the collector answers 2xx, so a crash, a kill or a restart at any point loses nothing: the
//     next run sends the unacknowledged lines again, with the ids they had, and the collector
//     drops the repeats. A failed batch is retried after a back-off that doubles up to
//     `retryMax`. Once everything is acknowledged the outbox is emptied.
// The batch format is described in docs/ANALYTICS.md.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "profile/AnalyticsParam.h"
#include "services/AnalyticsLine.h"
#include "services/AnalyticsQueue.h"

namespace engine {
class HttpClient;
}

namespace MyGame {

class AnalyticsStore {
public:
    static constexpr std::string_view kLogFile = "analytics.jsonl";
    static constexpr std::string_view kOldLogFile = "analytics.1.jsonl";
    static constexpr std::string_view kOutboxFile = "analytics-outbox.jsonl";
    static constexpr std::string_view kAckFile = "analytics-outbox.ack";
    static constexpr std::string_view kUserFile = "analytics-user";

    struct Options {
        std::filesystem::path folder;
        std::string collectorUrl;  // empty: local log only
        std::size_t rotateBytes = 4u << 20;
        std::size_t queueLines = 2048;
        std::size_t batchLines = 500;
        std::size_t batchBytes = 256u << 10;
        std::chrono::milliseconds requestTimeout{10'000};
        std::chrono::milliseconds retryMin{1'000}, retryMax{60'000};
        // No batch goes before this long after the store opens: the start-up has the machine first.
        std::chrono::milliseconds firstSend{1'000};
        // How long the writer sleeps when there is nothing to do.
        std::chrono::milliseconds idle{250};
    };

    struct Stats {
        std::uint64_t recorded = 0, dropped = 0, batchesSent = 0, batchesFailed = 0, linesAcknowledged = 0;
    };

    // Starts the writer thread. A folder that cannot be written still records nothing harmful:
    // each failed write is logged once, naming the file.
    explicit AnalyticsStore(Options options);
    // Close().
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // Main thread; false when the line was dropped (the writer is far behind, or closed).
    bool Record(AnalyticsLine::Kind kind, std::string_view name, std::span<const AnalyticsParam> params);

    // Blocks until every line recorded before the call is on disk (tests, measurements).
    void Flush();
    // Blocks until the outbox is empty or `timeout` passes; true when empty.
    bool WaitUntilDelivered(std::chrono::milliseconds timeout);
    // Writes what is queued, gives the collector one more second unless its last batch failed,
    // stops any transfer and joins the writer. Lines not yet acknowledged stay in the outbox for the next
    // run. Idempotent.
    void Close();

    std::string_view RunId() const { return runId_; }
    std::string_view UserId() const { return userId_; }
    Stats GetStats() const;
    const Options& options() const { return options_; }

private:
    void Run();
    void WriteLines(const std::string& lines);
    void AppendLog(const std::string& lines);
    bool AppendOutbox(const std::string& lines);
    void OpenOutbox();
    // One POST of the next batch; true when acknowledged.
    bool SendBatch();
    void SaveAck();
    void Compact();
    // The installation's identifier, made and kept in the folder on first use.
    void LoadUserId();

    Options options_;
    std::string runId_, userId_;
    std::uint64_t sequence_ = 0;  // main thread
    AnalyticsQueue queue_;

    // The writer thread's (opened by the constructor before it starts).
    int logFd_ = -1, outboxFd_ = -1;
    std::uint64_t logSize_ = 0, outboxSize_ = 0, acked_ = 0;
    bool logFailed_ = false, outboxFailed_ = false;
    engine::HttpClient* client_ = nullptr;
    std::chrono::steady_clock::time_point finalDeadline_{};
    bool lastSendOk_ = true;  // until a batch fails, the collector is taken to be up

    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> recorded_{0}, written_{0}, batchesSent_{0}, batchesFailed_{0}, linesAcked_{0};
    std::atomic<bool> outboxEmpty_{true};
    std::mutex closeMutex_;
    std::thread writer_;
};

}  // namespace MyGame
