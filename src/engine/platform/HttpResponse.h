#pragma once
// The handle of one request made through HttpClient. The main loop either polls it (IsDone, then
// Status, Body, Error) or lets HttpClient::PumpCompleted call the request's callback. Copies share
// the same request. Before IsDone() is true the answer reads as empty; after it, nothing changes.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class HttpResponse {
public:
    // An empty handle: done, with the error "no request".
    HttpResponse() = default;

    bool IsDone() const;
    // Done, answered, and the status is below 400: the request ended with neither a transport nor
    // a protocol error. Error() is empty exactly then.
    bool Ok() const;
    // The HTTP status of the (last) answer; 0 when there was none.
    long Status() const;
    const std::string& Body() const;
    const std::string& Error() const;

    // Stops the transfer; the callback is never called after this returns. Main thread.
    void Cancel();
    bool IsCancelled() const;

private:
    friend class HttpClient;

    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> cancelled{false};
        // Written by the worker before `done` is set, read only after it is seen.
        long status = 0;
        std::string body;
        std::string error;
        // Main thread only.
        std::function<void(const HttpResponse&)> callback;
        bool hasCallback = false;
        std::function<void()> wakeWorker;
    };

    explicit HttpResponse(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace engine
