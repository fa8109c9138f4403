/*
 * Receives event batches over HTTP, passes each body to EventDb and turns the counts it gets back
 * into the JSON reply. The constructor sets limits and routes, so they are in place before Bind
 * takes the port and Listen serves it; Stop, also run by the destructor, ends Listen. The database
 * is held by reference and must outlive the server.
 */
#include "collector/CollectorServer.h"

#include <httplib.h>

#include <mutex>

namespace collector {

CollectorServer::CollectorServer(EventDb& db, Options options)
    : db_(db), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(8u << 20);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    server_->new_task_queue = [] { return new httplib::ThreadPool(2); };
    server_->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok\n", "text/plain");
    });
    server_->Post(options_.path, [this](const httplib::Request& req, httplib::Response& res) {
        // The pool has two threads, but EventDb has one connection and one prepared insert, so the
        // lock keeps two batches from mixing in one transaction.
        static std::mutex one;
        std::lock_guard lock(one);
        const std::int64_t batch = ++batches_;
        // With failEvery 3, batches 3, 6 and 9 are counted but never reach the database.
        if (options_.failEvery > 0 && batch % options_.failEvery == 0) {
            res.status = 500;
            res.set_content("{\"error\":\"failing on purpose\"}\n", "application/json");
            return;
        }
        const EventDb::IngestResult result = db_.Ingest(req.body);
        if (!result.error.empty()) {
            res.status = 500;
            res.set_content("{\"error\":\"database\"}\n", "application/json");
            return;
        }
        res.set_content("{\"stored\":" + std::to_string(result.stored) +
                            ",\"duplicates\":" + std::to_string(result.duplicates) +
                            ",\"rejected\":" + std::to_string(result.rejected) + "}\n",
                        "application/json");
    });
}

CollectorServer::~CollectorServer() { Stop(); }

int CollectorServer::Bind() {
    // Only this branch learns its port from the library; bind_to_port just reports success.
    if (options_.port == 0) return server_->bind_to_any_port(options_.host);
    return server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

void CollectorServer::Listen() { server_->listen_after_bind(); }

void CollectorServer::Stop() {
    if (server_) server_->stop();
}

}  // namespace collector
