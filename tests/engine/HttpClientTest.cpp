#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/HttpTestServer.h"

namespace engine {
namespace {
using namespace std::chrono_literals;
using test::HttpTestServer;
using Reply = HttpTestServer::Reply;

// Pumps like the main loop until `response` is done; bounded.
bool PumpUntilDone(HttpClient& client, const HttpResponse& response, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!response.IsDone() && std::chrono::steady_clock::now() < end) {
        client.PumpCompleted();
        std::this_thread::sleep_for(2ms);
    }
    client.PumpCompleted();
    return response.IsDone();
}

HttpRequest Get(std::string url, std::size_t maxBytes = 1u << 20) {
    HttpRequest request;
    request.url = std::move(url);
    request.maxResponseBytes = maxBytes;
    request.connectTimeout = 2s;
    request.totalTimeout = 3s;
    return request;
}

class HttpClientTest : public testing::Test {
protected:
    // A proxy from the environment must not stand between the client and the local server. Set
    // before any client thread runs, since getenv and setenv do not mix across threads.
    static void SetUpTestSuite() {
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
    }

    HttpTestServer server{{
        {"/ok", Reply{.body = "hello"}},
        {"/missing", Reply{.status = 404, .body = "not here"}},
        {"/slow", Reply{.body = "late", .stallBeforeBody = 2000ms}},
        {"/exact", Reply{.body = std::string(1000, 'x')}},
        {"/big", Reply{.body = std::string(1001, 'x')}},
        {"/big-unannounced", Reply{.body = std::string(1001, 'x'), .sendLength = false}},
        {"/huge", Reply{.body = std::string(3 << 20, 'x')}},
        {"/to-ok", Reply{.status = 302, .headers = {"Location: /ok"}}},
        {"/to-file", Reply{.status = 302, .headers = {"Location: file:///etc/passwd"}}},
        {"/echo", Reply{.echo = true}},
    }};
    HttpClient client;
};

TEST_F(HttpClientTest, AnswersAndFailures) {
    struct Case {
        const char* name;
        HttpRequest request;
        long status;
        std::string body;
        std::string error;  // a fragment; empty means Ok()
    };
    auto timed = Get(server.Url("/slow"));
    timed.totalTimeout = 300ms;
    const Case cases[] = {
        {"success", Get(server.Url("/ok")), 200, "hello", ""},
        {"not found is a protocol error", Get(server.Url("/missing")), 404, "not here", "HTTP status 404"},
        {"total timeout", timed, 200, "", "timed out"},
        {"body at the cap", Get(server.Url("/exact"), 1000), 200, std::string(1000, 'x'), ""},
        {"announced body over the cap", Get(server.Url("/big"), 1000), 200, "", "larger than 1000 bytes"},
        {"unannounced body over the cap", Get(server.Url("/big-unannounced"), 1000), 200, "",
         "larger than 1000 bytes"},
        {"default cap of 1 MiB", Get(server.Url("/huge")), 200, "", "larger than 1048576 bytes"},
        {"redirect within http", Get(server.Url("/to-ok")), 200, "hello", ""},
        {"redirect to another scheme", Get(server.Url("/to-file")), 302, "", "\"file\""},
        {"refused connection",
         Get("http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/ok"), 0, "", "connect"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto response = client.Send(c.request);
        ASSERT_TRUE(PumpUntilDone(client, response)) << c.name;
        EXPECT_EQ(response.Status(), c.status) << c.name;
        if (c.error.empty()) {
            EXPECT_TRUE(response.Ok()) << c.name << ": " << response.Error();
            EXPECT_EQ(response.Body(), c.body) << c.name;
        } else {
            EXPECT_FALSE(response.Ok()) << c.name;
            EXPECT_NE(response.Error().find(c.error), std::string::npos)
                << c.name << ": " << response.Error();
            EXPECT_EQ(response.Body().substr(0, 100), c.body.substr(0, 100)) << c.name;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms) << c.name;
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsLeaveTheGame) {
    const char* refused[] = {
        "file:///etc/passwd",
        "ftp://127.0.0.1/ok",
        "gopher://127.0.0.1/",
        "dict://127.0.0.1/",
        "javascript:alert(1)",
        "127.0.0.1/ok",
        "",
        "http://",
        "http://127.0.0.1/a b",
        "http://127.0.0.1/ok\r\nX-Injected: 1",
    };
    std::vector<std::string> called;
    for (const char* url : refused) {
        const auto response = client.Get(url, [&called, url](const HttpResponse& r) {
            called.push_back(url);
            EXPECT_FALSE(r.Ok());
        });
        EXPECT_TRUE(response.IsDone()) << url << ": refused without a transfer";
        EXPECT_NE(response.Error().find("only http and https"), std::string::npos) << url;
        EXPECT_EQ(response.Error().find('\n'), std::string::npos) << "no line break reaches a log";
    }
    EXPECT_TRUE(called.empty()) << "callbacks come from PumpCompleted, never from inside Get";
    EXPECT_EQ(client.PumpCompleted(), static_cast<int>(std::size(refused)));
    EXPECT_EQ(server.Requests(), 0);

    HttpRequest injected = Get(server.Url("/ok"));
    injected.headers = {"X-Test: 1\r\nX-Injected: 1"};
    EXPECT_NE(client.Send(injected).Error().find("line break"), std::string::npos);
    EXPECT_TRUE(client.Get("HTTPS://127.0.0.1:1/").Error().find("only http") == std::string::npos)
        << "schemes are not case-sensitive";
}

TEST_F(HttpClientTest, CallbacksRunOnThePumpingThreadOnce) {
    int calls = 0;
    std::thread::id calledOn;
    std::string body;
    const auto response = client.Post(server.Url("/echo"), "score=12", "application/x-www-form-urlencoded",
                                      [&](const HttpResponse& r) {
                                          ++calls;
                                          calledOn = std::this_thread::get_id();
                                          body = r.Body();
                                      });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!response.IsDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(response.IsDone());
    EXPECT_EQ(calls, 0) << "done, but nothing is called until the main loop pumps";
    EXPECT_EQ(client.PumpCompleted(), 1);
    EXPECT_EQ(client.PumpCompleted(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(body, "score=12");
    EXPECT_NE(server.LastRequestHead().find("POST /echo"), std::string::npos);
    EXPECT_NE(server.LastRequestHead().find("Content-Type: application/x-www-form-urlencoded"),
              std::string::npos);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    bool called = false;
    auto response = client.Get(server.Url("/slow"), [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(100ms);
    response.Cancel();
    ASSERT_TRUE(PumpUntilDone(client, response, 1s)) << "the transfer stops at once";
    EXPECT_TRUE(response.IsCancelled());
    EXPECT_NE(response.Error().find("cancelled"), std::string::npos) << response.Error();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ShutdownStopsTransfersAndJoins) {
    bool called = false;
    const auto response = client.Get(server.Url("/slow"), [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(100ms);
    const auto started = std::chrono::steady_clock::now();
    client.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_TRUE(response.IsDone());
    EXPECT_NE(response.Error().find("shut down"), std::string::npos) << response.Error();
    EXPECT_EQ(client.PumpCompleted(), 0);
    EXPECT_FALSE(called);
    const auto after = client.Get(server.Url("/ok"));
    EXPECT_TRUE(after.IsDone());
    EXPECT_FALSE(after.Ok());
}

TEST(HttpClient, ErrorTextsHideQueriesAndCredentials) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@example.com/path?token=abc#frag", "https://example.com/path"},
        {"http://example.com/a?key=1", "http://example.com/a"},
        {"http://example.com/mail@host", "http://example.com/mail@host"},
        {"http://example.com/x\r\nFake log line", "http://example.com/x??Fake log line"},
    };
    for (auto [url, shown] : cases) EXPECT_EQ(HttpClient::RedactUrl(url), shown) << url;
    HttpClient client;
    const auto response = client.Get("ftp://user:secret@example.com/?token=abc");
    EXPECT_EQ(response.Error().find("secret"), std::string::npos) << response.Error();
    EXPECT_EQ(response.Error().find("token"), std::string::npos) << response.Error();
}

TEST(HttpClient, EmptyHandleAndUnusedClient) {
    const HttpResponse none;
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.Ok());
    HttpClient unused;  // no worker was started: destruction must not hang
}

}  // namespace
}  // namespace engine
