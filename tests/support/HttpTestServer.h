#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the HttpClient tests: a thread that answers canned
// replies by path, one connection at a time, and closes each connection after its answer. Every
// wait is bounded and the server stops by itself after a while even if nobody stops it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class HttpTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body{};
        std::vector<std::string> headers{};            // extra "Name: value" lines
        bool sendLength = true;                        // false: the body ends when the connection closes
        std::chrono::milliseconds stallBeforeBody{0};  // the headers go out, then nothing for this long
        bool echo = false;                             // answer with the request's body
    };

    explicit HttpTestServer(std::map<std::string, Reply> routes);
    ~HttpTestServer();

    std::string Url(const std::string& path) const;
    int Requests() const { return requests_; }
    std::string LastRequestHead() const;

    // A port nothing listens on.
    static std::uint16_t ClosedPort();

private:
    void Run();
    void Serve(int connection);

    std::map<std::string, Reply> routes_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string lastHead_;
    std::thread thread_;
};

}  // namespace engine::test
