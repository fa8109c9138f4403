#include "services/AnalyticsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"
#include "services/ServiceSettings.h"

namespace MyGame {
namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kFinalTry = std::chrono::milliseconds(1000);

std::string NewRunId() {
    // Unique across runs and devices: the system's randomness mixed with the clock.
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       static_cast<unsigned>(Clock::now().time_since_epoch().count())};
    std::mt19937_64 random(seed);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int half = 0; half < 2; ++half)
        for (std::uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 15];
    return id;
}

std::int64_t UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int OpenAppend(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

std::uint64_t SizeOf(int fd) {
    struct stat info {};
    return fd >= 0 && fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The bytes of `file` from `offset`, at most `limit`.
std::string ReadAt(const std::filesystem::path& file, std::uint64_t offset, std::size_t limit) {
    std::string bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, bytes.data() + got, limit - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}
}  // namespace

AnalyticsStore::AnalyticsStore(Options options)
    : options_(std::move(options)), runId_(NewRunId()), queue_(options_.queueLines) {
    LoadUserId();
    if (!options_.collectorUrl.empty()) {
        if (std::string refusal = ServiceSettings::Check("collector", options_.collectorUrl);
            !refusal.empty()) {
            engine::Log::Error("analytics collector not used: " + refusal);
            options_.collectorUrl.clear();
        }
    }
    // Opened before the writer starts, so that what the outbox holds is known from the first call.
    logFd_ = OpenAppend(options_.folder / kLogFile);
    if (logFd_ < 0) {
        engine::Log::Error("analytics: cannot open " + (options_.folder / kLogFile).string() + ": " +
                           std::strerror(errno));
        logFailed_ = true;
    }
    logSize_ = SizeOf(logFd_);
    if (!options_.collectorUrl.empty()) OpenOutbox();
    writer_ = std::thread([this] { Run(); });
}

AnalyticsStore::~AnalyticsStore() { Close(); }

bool AnalyticsStore::Record(AnalyticsLine::Kind kind, std::string_view name,
                            std::span<const AnalyticsParam> params) {
    if (stop_.load(std::memory_order_relaxed)) return false;
    const std::uint64_t sequence = ++sequence_;
    const std::int64_t now = UnixMillis();
    const bool queued = queue_.Emplace(
        [&](AnalyticsLine& line) { line.Format(runId_, userId_, sequence, now, kind, name, params); });
    if (queued) recorded_.fetch_add(1, std::memory_order_release);
    return queued;
}

void AnalyticsStore::LoadUserId() {
    const auto file = options_.folder / kUserFile;
    if (const auto read = engine::AtomicFile::Read(file, 256); read) {
        std::string id = read.bytes.substr(0, read.bytes.find('\n'));
        if (id.size() >= 16 && id.size() <= 32 &&
            id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            userId_ = std::move(id);
            return;
        }
        engine::Log::Warning("analytics: " + file.string() + " holds no identifier; a new one is made");
    }
    userId_ = NewRunId();
    if (const auto written = engine::AtomicFile::Write(file, userId_ + "\n"); !written)
        engine::Log::Error("analytics: " + written.error);
}

void AnalyticsStore::Flush() {
    const std::uint64_t target = recorded_.load(std::memory_order_acquire);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (written_.load(std::memory_order_acquire) < target && writer_.joinable() &&
           Clock::now() < deadline) {
        queue_.Wake();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool AnalyticsStore::WaitUntilDelivered(std::chrono::milliseconds timeout) {
    Flush();
    const auto deadline = Clock::now() + timeout;
    while (!outboxEmpty_.load() && Clock::now() < deadline) {
        queue_.Wake();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return outboxEmpty_.load();
}

void AnalyticsStore::Close() {
    std::lock_guard lock(closeMutex_);
    if (!writer_.joinable()) return;
    stop_ = true;
    queue_.Wake();
    writer_.join();
}

AnalyticsStore::Stats AnalyticsStore::GetStats() const {
    return {recorded_.load(), queue_.Dropped(), batchesSent_.load(), batchesFailed_.load(),
            linesAcked_.load()};
}

void AnalyticsStore::Run() {
    bool sending = !options_.collectorUrl.empty(), checked = false;

    // A client of the writer's own: a batch never waits behind the game's requests, nor they behind it.
    engine::HttpClient client;
    client_ = &client;
    auto retryDelay = options_.retryMin;
    auto nextSend = Clock::now() + options_.firstSend;
    std::string lines;
    lines.reserve(64u << 10);
    for (;;) {
        const bool stopping = stop_.load();
        lines.clear();
        const std::size_t count = queue_.DrainInto(lines);
        if (count) {
            WriteLines(lines);
            written_.fetch_add(count, std::memory_order_release);
        }
        if (stopping) break;
        if (sending && acked_ < outboxSize_ && Clock::now() >= nextSend) {
            // The client's full check of the address, on this thread and only once there is
            // something to send: loading the network library costs the start-up nothing.
            if (!checked) {
                checked = true;
                if (std::string refusal = engine::HttpClient::CheckUrl(options_.collectorUrl);
                    !refusal.empty()) {
                    engine::Log::Error("analytics collector not used: " + refusal + "; events stay in " +
                                       (options_.folder / kOutboxFile).string());
                    sending = false;
                    continue;
                }
            }
            // A failure moves the next try out; a success sends the next batch at once.
            lastSendOk_ = SendBatch();
            if (lastSendOk_) {
                retryDelay = options_.retryMin;
            } else {
                nextSend = Clock::now() + retryDelay;
                retryDelay = std::min(retryDelay * 2, options_.retryMax);
            }
            continue;
        }
        auto wait = options_.idle;
        if (sending && acked_ < outboxSize_)
            wait = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(nextSend - Clock::now()),
                              std::chrono::milliseconds(1), options_.idle);
        queue_.WaitFor(wait);
    }
    // A last short try, so that the end of a run does not wait for the next run to be delivered;
    // not when the collector was just found down (that run ends at once).
    finalDeadline_ = Clock::now() + kFinalTry;
    while (sending && lastSendOk_ && acked_ < outboxSize_ && Clock::now() < finalDeadline_ && SendBatch()) {
    }
    client.Shutdown();
    client_ = nullptr;
    if (logFd_ >= 0) ::close(logFd_);
    if (outboxFd_ >= 0) ::close(outboxFd_);
    logFd_ = outboxFd_ = -1;
}

void AnalyticsStore::WriteLines(const std::string& lines) {
    AppendLog(lines);
    if (!options_.collectorUrl.empty() && AppendOutbox(lines)) outboxEmpty_ = false;
}

void AnalyticsStore::AppendLog(const std::string& lines) {
    std::string_view rest = lines;
    while (!rest.empty() && logFd_ >= 0) {
        // As many whole lines as the current file has room for (at least one, into an empty file).
        std::size_t take = 0;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
             end = rest.find('\n', end + 1)) {
            if (logSize_ + end + 1 > options_.rotateBytes && (take > 0 || logSize_ > 0)) break;
            take = end + 1;
        }
        if (take == 0 && logSize_ > 0) {
            ::close(logFd_);
            std::error_code ec;
            std::filesystem::rename(options_.folder / kLogFile, options_.folder / kOldLogFile, ec);
            logFd_ = OpenAppend(options_.folder / kLogFile);
            logSize_ = SizeOf(logFd_);
            continue;
        }
        if (take == 0) take = rest.size();
        if (WriteAll(logFd_, rest.substr(0, take))) {
            logSize_ += take;
        } else if (!logFailed_) {
            logFailed_ = true;
            engine::Log::Error("analytics: cannot write " + (options_.folder / kLogFile).string() + ": " +
                               std::strerror(errno));
        }
        rest.remove_prefix(take);
    }
}

bool AnalyticsStore::AppendOutbox(const std::string& lines) {
    if (outboxFd_ < 0) return false;
    // Synced before any of it is sent: a line the collector may hold is never lost from here.
    if (WriteAll(outboxFd_, lines) && (!engine::AtomicFile::SyncEnabled() || ::fdatasync(outboxFd_) == 0)) {
        outboxSize_ += lines.size();
        return true;
    }
    if (!outboxFailed_) {
        outboxFailed_ = true;
        engine::Log::Error("analytics: cannot write " + (options_.folder / kOutboxFile).string() + ": " +
                           std::strerror(errno));
    }
    // A partial append is cut back so that the outbox holds whole lines only.
    if (::ftruncate(outboxFd_, static_cast<off_t>(outboxSize_)) != 0) outboxSize_ = SizeOf(outboxFd_);
    return false;
}

void AnalyticsStore::OpenOutbox() {
    const auto outbox = options_.folder / kOutboxFile;
    const auto ackFile = options_.folder / kAckFile;
    outboxFd_ = ::open(outbox.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (outboxFd_ < 0) {
        engine::Log::Error("analytics: cannot open " + outbox.string() + ": " + std::strerror(errno) +
                           "; events are kept in the local log only");
        return;
    }
    outboxSize_ = SizeOf(outboxFd_);
    engine::AtomicFile::RemoveTemporaries(ackFile);
    acked_ = 0;
    if (const auto read = engine::AtomicFile::Read(ackFile, 64); read) {
        std::uint64_t value = 0;
        const char* end = read.bytes.data() + read.bytes.size();
        const auto [ptr, ec] = std::from_chars(read.bytes.data(), end, value);
        if (ec == std::errc() && (ptr == end || *ptr == '\n'))
            acked_ = value;
        else
            engine::Log::Error("analytics: " + ackFile.string() +
                               " is not an offset; every kept event is sent again");
    }
    // A line cut short by a crash during its append is dropped; it was never sent.
    if (outboxSize_ > 0) {
        const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(outboxSize_, 4096));
        const std::string tail = ReadAt(outbox, outboxSize_ - tailSize, tailSize);
        if (!tail.empty() && tail.back() != '\n') {
            const auto lastBreak = tail.rfind('\n');
            std::uint64_t whole = lastBreak == std::string::npos ? 0 : outboxSize_ - tailSize + lastBreak + 1;
            if (lastBreak == std::string::npos && outboxSize_ > tailSize) whole = outboxSize_ - tailSize;
            if (::ftruncate(outboxFd_, static_cast<off_t>(whole)) == 0) outboxSize_ = whole;
            engine::Log::Warning("analytics: dropped an unfinished line at the end of " + outbox.string());
        }
    }
    // The outbox was emptied after its offset was last written, or the offset is from elsewhere:
    // send from the start (repeats are dropped by the collector).
    if (acked_ > outboxSize_) acked_ = 0;
    if (acked_ > 0 && ReadAt(outbox, acked_ - 1, 1) != "\n") acked_ = 0;
    outboxEmpty_ = acked_ >= outboxSize_;
    if (outboxEmpty_ && outboxSize_ > 0) Compact();
}

bool AnalyticsStore::SendBatch() {
    const auto outbox = options_.folder / kOutboxFile;
    std::string body = ReadAt(outbox, acked_, options_.batchBytes);
    // Whole lines only, at most batchLines of them.
    std::size_t end = 0, lines = 0;
    for (std::size_t at = body.find('\n'); at != std::string::npos && lines < options_.batchLines;
         at = body.find('\n', at + 1)) {
        end = at + 1;
        ++lines;
    }
    if (lines == 0) {
        // A single line longer than a batch cannot happen (lines are short); skip what cannot be sent.
        if (body.size() >= options_.batchBytes) {
            engine::Log::Error("analytics: skipped an unreadable stretch of " + outbox.string());
            acked_ = std::min<std::uint64_t>(acked_ + body.size(), outboxSize_);
            SaveAck();
        }
        return false;
    }
    body.resize(end);

    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = options_.collectorUrl;
    request.body = std::move(body);
    request.contentType = "application/x-ndjson";
    request.connectTimeout = std::min(options_.requestTimeout, std::chrono::milliseconds(5'000));
    request.totalTimeout = options_.requestTimeout;
    request.maxResponseBytes = 64u << 10;
    engine::HttpResponse response = client_->Send(std::move(request));
    while (!response.IsDone()) {
        if (stop_.load() && Clock::now() >= finalDeadline_) {
            response.Cancel();
            return false;
        }
        // Lines recorded meanwhile still reach the disk while the batch is on its way.
        std::string more;
        if (const std::size_t count = queue_.DrainInto(more)) {
            WriteLines(more);
            written_.fetch_add(count, std::memory_order_release);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!response.Ok()) {
        ++batchesFailed_;
        engine::Log::Info(
            "analytics: batch not delivered (" +
            (response.Error().empty() ? "status " + std::to_string(response.Status()) : response.Error()) +
            "); kept for later");
        return false;
    }
    ++batchesSent_;
    linesAcked_ += lines;
    acked_ += end;
    if (acked_ >= outboxSize_)
        Compact();
    else
        SaveAck();
    return true;
}

void AnalyticsStore::SaveAck() {
    const auto ackFile = options_.folder / kAckFile;
    if (const auto result = engine::AtomicFile::Write(ackFile, std::to_string(acked_) + "\n"); !result)
        engine::Log::Error("analytics: " + result.error);
}

void AnalyticsStore::Compact() {
    // Emptied first, then the offset: a crash between the two leaves an offset past the end, which
    // the next start reads as "nothing acknowledged" of an empty outbox.
    if (::ftruncate(outboxFd_, 0) == 0) {
        outboxSize_ = 0;
        acked_ = 0;
        SaveAck();
        outboxEmpty_ = true;
    }
}

}  // namespace MyGame
