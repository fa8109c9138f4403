/*
 * Answers HTTP requests from a background thread, so that a client can be tested over real
 * sockets. The constructor opens the listener and starts Run, which accepts one connection at a
 * time and passes it to Serve; that reads the request, records it, looks up the reply by path and
 * sends it. The routes are set before the thread starts and only read afterwards, so they need no
 * lock, while a mutex guards the last head, and the stop flag and request count are atomic. The
 * loops poll in short slices so that the destructor's stop flag is noticed soon.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

namespace engine::test {
namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kLifetime = std::chrono::seconds{20};
constexpr auto kRequestWait = std::chrono::seconds{3};
constexpr size_t kHeadLimit = 64 << 10;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// send may take only part of the bytes, so the loop offers the rest again: if 4 of 10 are taken, 6
// remain. MSG_NOSIGNAL turns a client that hung up into a false result; a SIGPIPE would end the
// whole test program.
bool SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}
}  // namespace

HttpTestServer::HttpTestServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back into the same
    // address.
    auto address = Loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, when the socket already listens and port_ is set. A client may connect before
    // Run first polls, because the backlog holds it.
    thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
    stop_ = true;
    // Join before closing, or Run could still poll a descriptor that is closed or already reused.
    thread_.join();
    close(listener_);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string HttpTestServer::LastRequestHead() const {
    std::lock_guard lock(mutex_);
    return lastHead_;
}

std::uint16_t HttpTestServer::ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto address = Loopback(0);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);  // bound but never listening, then closed: connections are refused
    return ntohs(address.sin_port);
}

void HttpTestServer::Run() {
    const auto end = Clock::now() + kLifetime;
    while (!stop_ && Clock::now() < end) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Serve(connection);
        close(connection);
    }
}

void HttpTestServer::Serve(int connection) {
    const auto deadline = Clock::now() + kRequestWait;
    std::string request;
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    // Read the head, then as much body as Content-Length announces.
    while (!stop_ && Clock::now() < deadline) {
        // The 4 is the blank line's "\r\n\r\n": with headEnd 40 and a body of 5, reading stops at
        // 49 bytes. Without a Content-Length the body counts as 0.
        if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength) break;
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 20) <= 0) continue;
        char buffer[8192];
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<size_t>(got));
        if (request.size() > kHeadLimit + (1 << 20)) return;
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            const auto field = request.find("Content-Length: ");
            if (field != std::string::npos && field < headEnd)
                bodyLength = std::stoul(request.substr(field + 16));
        }
    }
    // Without a full head there is no answer and no count. A body cut short by the deadline is
    // still answered, with what arrived.
    if (headEnd == std::string::npos) return;
    // Count and head are stored before anything is sent, so a test that holds its reply sees both.
    ++requests_;
    const auto head = request.substr(0, headEnd);
    const auto body = request.substr(headEnd + 4);
    {
        std::lock_guard lock(mutex_);
        lastHead_ = head;
    }
    const auto firstSpace = head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives 2 characters from position 4:
    // "/a".
    const auto path = head.substr(firstSpace + 1, head.find(' ', firstSpace + 1) - firstSpace - 1);
    const auto route = routes_.find(path);
    const Reply reply =
        route != routes_.end() ? route->second : Reply{404, "no such route", {}, true, {}, false};
    const std::string& content = reply.echo ? body : reply.body;

    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    answer += "Connection: close\r\n";
    if (reply.sendLength) answer += "Content-Length: " + std::to_string(content.size()) + "\r\n";
    for (const auto& header : reply.headers) answer += header + "\r\n";
    answer += "\r\n";
    if (!SendAll(connection, answer)) return;
    // Stall, but give up as soon as the client hangs up (a timed-out client), so the next case
    // does not wait for the stall to end.
    const auto stallEnd = Clock::now() + reply.stallBeforeBody;
    while (!stop_ && Clock::now() < stallEnd) {
        pollfd hangUp{connection, POLLIN, 0};
        char byte;
        // Readable with nothing to peek means the client closed; MSG_PEEK leaves real bytes in
        // place.
        if (poll(&hangUp, 1, 5) > 0 && recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
    }
    SendAll(connection, content);
}

}  // namespace engine::test
