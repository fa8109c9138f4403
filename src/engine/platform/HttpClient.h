#pragma once
// HTTP requests off the main thread (libcurl on one worker thread): the connection check before a
// battle and whatever service later talks to a server. The main loop never waits: it polls the
// HttpResponse handle, or calls PumpCompleted() once per frame, which calls the callbacks of the
// requests that have finished, on the main thread.
// Safety: only http and https URLs are accepted (the URL may come from a remote setting), redirects
// may not leave them (nor go from https to http), every request has a connect and a total timeout,
// and answers larger than the request's cap are refused. Error texts never show a URL's query or
// credentials.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The game's client; its worker starts with the first request.
    static HttpClient& Main();

    HttpClient();
    // Stops every transfer and joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A refused request (a bad URL, say) is done at once; its callback still comes through
    // PumpCompleted, never from inside Send.
    HttpResponse Send(HttpRequest request, Callback callback = {});
    HttpResponse Get(std::string url, Callback callback = {});
    HttpResponse Post(std::string url, std::string body, std::string contentType, Callback callback = {});

    // Calls the callbacks of finished requests (not of cancelled ones); answers how many. Main thread.
    int PumpCompleted();

    // Requests still in flight end with an error; from here on no callback is called (the objects
    // they would reach may be gone) and new requests are refused at once. Idempotent.
    void Shutdown();

    // Why `url` would be refused; empty when it is an acceptable http or https URL.
    static std::string CheckUrl(std::string_view url);
    // `url` without its query, fragment and user credentials, for logs and error texts.
    static std::string RedactUrl(std::string_view url);

private:
    struct Core;  // owned by the client and its worker; request handles hold it weakly
    std::shared_ptr<Core> core_;
    std::thread worker_;
};

}  // namespace engine
