#pragma once
// The analytics collector (tools/collector) running inside a test on 127.0.0.1, on a free port, into
// a database in `folder`. It stops when the object goes, and by itself after `lifetime` whatever
// happens. Only for test programs that link ml_collector.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "collector/CollectorServer.h"
#include "collector/EventDb.h"

namespace engine::test {

class LocalCollector {
public:
    explicit LocalCollector(const std::filesystem::path& folder, int failEvery = 0,
                            std::chrono::seconds lifetime = std::chrono::seconds(60))
        : db(folder / "events.sqlite"), server_(db, Options(failEvery)) {
        port_ = server_.Bind();
        listener_ = std::thread([this] { server_.Listen(); });
        watchdog_ = std::thread([this, lifetime] {
            std::unique_lock lock(mutex_);
            stopped_.wait_for(lock, lifetime, [this] { return stopping_; });
            server_.Stop();
        });
    }
    ~LocalCollector() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        watchdog_.join();
        listener_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    bool Listening() const { return port_ > 0; }
    std::int64_t Batches() const { return server_.Batches(); }

    collector::EventDb db;

private:
    static collector::CollectorServer::Options Options(int failEvery) {
        collector::CollectorServer::Options options;
        options.failEvery = failEvery;
        return options;
    }

    collector::CollectorServer server_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread listener_, watchdog_;
};

}  // namespace engine::test
