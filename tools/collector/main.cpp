// collector: receives the game's analytics batches over HTTP and stores each event once in SQLite.
//   collector --db events.sqlite [--host 127.0.0.1] [--port 8765] [--path /events]
//             [--seconds S] [--port-file FILE]
// Prints "collector: listening on http://HOST:PORT/PATH" once it accepts batches. --seconds ends it
// by itself (tests); otherwise it runs until interrupted (Ctrl+C, SIGTERM).
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "collector/CollectorServer.h"
#include "collector/EventDb.h"

namespace {
volatile std::sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Stores Merge Legion analytics batches in SQLite", "collector"};
    std::string db, portFile;
    collector::CollectorServer::Options options;
    double seconds = 0;
    app.add_option("--db", db, "SQLite database file (created if missing)")->required();
    app.add_option("--host", options.host, "address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "port (0: any free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--path", options.path, "path batches are POSTed to")->capture_default_str();
    app.add_option("--seconds", seconds, "stop after this many seconds (0: run until stopped)")
        ->check(CLI::Range(0.0, 1e7));
    app.add_option("--port-file", portFile, "write the port listened on to this file");
    CLI11_PARSE(app, argc, argv);
    if (options.path.empty() || options.path[0] != '/') {
        std::cerr << "collector: --path must start with /\n";
        return 2;
    }
    try {
        collector::EventDb store(db);
        collector::CollectorServer server(store, options);
        const int port = server.Bind();
        if (port < 0) {
            std::cerr << "collector: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        if (!portFile.empty()) std::ofstream(portFile) << port << "\n";
        std::printf("collector: listening on http://%s:%d%s\n", options.host.c_str(), port,
                    options.path.c_str());
        std::fflush(stdout);
        std::signal(SIGINT, AskStop);
        std::signal(SIGTERM, AskStop);
        std::thread watcher([&] {
            const auto start = std::chrono::steady_clock::now();
            while (!stopAsked && (seconds <= 0 || std::chrono::steady_clock::now() - start <
                                                      std::chrono::duration<double>(seconds)))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            server.Stop();
        });
        server.Listen();
        stopAsked = 1;
        watcher.join();
        std::printf("collector: stopped after %lld batches; %lld events stored\n",
                    static_cast<long long>(server.Batches()), static_cast<long long>(store.Count()));
    } catch (const std::exception& e) {
        std::cerr << "collector: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
