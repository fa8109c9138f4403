#pragma once
// The collector's HTTP side: POST batches of JSON lines to `path` (default "/events"); each is
// stored through EventDb in one transaction and answered 200 with
// {"stored":N,"duplicates":N,"rejected":N}, or 500 when the database failed (the sender keeps the
// batch and tries again). GET /health answers "ok". Listens on 127.0.0.1 unless told otherwise.
// Requests are handled one at a time (SQLite has one writer anyway); bodies above 8 MiB are refused.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "collector/EventDb.h"

namespace httplib {
class Server;
}

namespace collector {

class CollectorServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string path = "/events";
        // Tests: answer 500 to every n-th batch without storing it (0: never).
        int failEvery = 0;
    };

    CollectorServer(EventDb& db, Options options);
    ~CollectorServer();

    // Binds; answers the port, or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop (from another thread). Bind first.
    void Listen();
    void Stop();

    std::int64_t Batches() const { return batches_; }

private:
    EventDb& db_;
    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<std::int64_t> batches_{0};
};

}  // namespace collector
