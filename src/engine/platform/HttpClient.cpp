#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {
constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};
constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 1000;

// libcurl and its thirty-odd libraries load with the first request (see SharedLibrary).
struct CurlLibrary {
    bool loaded = false;
    std::string error;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

const CurlLibrary& Curl() {
    static const CurlLibrary curl = [] {
        static SharedLibrary library("libcurl.so.4");
        CurlLibrary c;
        c.loaded = library.Find("curl_global_init", c.global_init) && library.Find("curl_url", c.url) &&
                   library.Find("curl_url_set", c.url_set) && library.Find("curl_url_get", c.url_get) &&
                   library.Find("curl_url_cleanup", c.url_cleanup) && library.Find("curl_free", c.free) &&
                   library.Find("curl_easy_init", c.easy_init) &&
                   library.Find("curl_easy_setopt", c.easy_setopt) &&
                   library.Find("curl_easy_getinfo", c.easy_getinfo) &&
                   library.Find("curl_easy_strerror", c.easy_strerror) &&
                   library.Find("curl_easy_cleanup", c.easy_cleanup) &&
                   library.Find("curl_slist_append", c.slist_append) &&
                   library.Find("curl_slist_free_all", c.slist_free_all) &&
                   library.Find("curl_multi_init", c.multi_init) &&
                   library.Find("curl_multi_add_handle", c.multi_add_handle) &&
                   library.Find("curl_multi_remove_handle", c.multi_remove_handle) &&
                   library.Find("curl_multi_perform", c.multi_perform) &&
                   library.Find("curl_multi_info_read", c.multi_info_read) &&
                   library.Find("curl_multi_poll", c.multi_poll) &&
                   library.Find("curl_multi_wakeup", c.multi_wakeup) &&
                   library.Find("curl_multi_cleanup", c.multi_cleanup) &&
                   c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!c.loaded) c.error = library.error().empty() ? "libcurl cannot start" : library.error();
        return c;
    }();
    return curl;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const char* MethodName(HttpRequest::Method method) {
    return method == HttpRequest::Method::Post ? "POST" : "GET";
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The scheme of an acceptable URL ("http" or "https"), or empty.
std::string SchemeOf(std::string_view url) {
    if (!Curl().loaded) return "";
    CURLU* parsed = Curl().url();
    if (!parsed) return "";
    std::string scheme;
    const std::string text(url);
    char* part = nullptr;
    char* host = nullptr;
    if (Curl().url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
        scheme = Lower(part);
    }
    Curl().free(part);
    Curl().free(host);
    Curl().url_cleanup(parsed);
    return scheme == "http" || scheme == "https" ? scheme : "";
}
}  // namespace

struct HttpClient::Core {
    struct Transfer {
        std::shared_ptr<HttpResponse::State> state;
        HttpRequest request;
        std::string scheme;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        bool oversized = false;
        char errorText[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy) Curl().easy_cleanup(easy);
            if (headers) Curl().slist_free_all(headers);
        }
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<Transfer>> pending;
    std::vector<std::shared_ptr<HttpResponse::State>> completed;
    bool stopping = false;
    // Made by the worker when it starts, so that a run that sends nothing never loads libcurl.
    std::atomic<CURLM*> multi{nullptr};

    ~Core() {
        if (CURLM* m = multi.load()) Curl().multi_cleanup(m);
    }

    void Wake() {
        wake.notify_one();
        if (CURLM* m = multi.load()) Curl().multi_wakeup(m);
    }

    // Publishes the answer; from here on only the main thread touches the state.
    void Complete(HttpResponse::State& state, long status, std::string body, std::string error) {
        state.status = status;
        state.body = std::move(body);
        state.error = std::move(error);
        state.done.store(true, std::memory_order_release);
    }

    void Finish(const std::shared_ptr<HttpResponse::State>& state, long status, std::string body,
                std::string error) {
        Complete(*state, status, std::move(body), std::move(error));
        if (!state->hasCallback) return;
        std::lock_guard lock(mutex);
        completed.push_back(state);
    }

    static std::string Describe(const Transfer& t, std::string_view reason) {
        return std::string(MethodName(t.request.method)) + " " + RedactUrl(t.request.url) + ": " +
               std::string(reason);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (t.body.size() + bytes > t.request.maxResponseBytes) {
            t.oversized = true;
            return 0;  // anything but `bytes` makes curl stop the transfer
        }
        t.body.append(data, bytes);
        return bytes;
    }

    // Answers an error text when curl would not take the request.
    std::string Start(Transfer& t) {
        if (!multi) return Describe(t, Curl().loaded ? "cannot start a transfer" : Curl().error);
        t.easy = Curl().easy_init();
        if (!t.easy) return Describe(t, "cannot start a transfer");
        const auto& r = t.request;
        const auto connect = r.connectTimeout.count() > 0 ? r.connectTimeout : kDefaultConnectTimeout;
        const auto total = r.totalTimeout.count() > 0 ? r.totalTimeout : kDefaultTotalTimeout;
        CURL* e = t.easy;
        Curl().easy_setopt(e, CURLOPT_URL, r.url.c_str());
        Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        // An https request must not be redirected to plain http.
        Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t.scheme == "https" ? "https" : "http,https");
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
        Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
        Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Core::OnData);
        Curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
        Curl().easy_setopt(e, CURLOPT_USERAGENT, "MergeLegion");
        for (const auto& header : r.headers) t.headers = Curl().slist_append(t.headers, header.c_str());
        if (r.method == HttpRequest::Method::Post) {
            Curl().easy_setopt(e, CURLOPT_POST, 1L);
            Curl().easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            t.headers = Curl().slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
            // Simple servers do not answer "100 Continue"; waiting for it costs a second.
            t.headers = Curl().slist_append(t.headers, "Expect:");
        }
        if (t.headers) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (Curl().multi_add_handle(multi, e) != CURLM_OK) return Describe(t, "cannot start a transfer");
        return "";
    }

    void Done(Transfer& t, CURLcode code) {
        long status = 0;
        Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (t.oversized || code == CURLE_FILESIZE_EXCEEDED) {
            error =
                Describe(t, "answer larger than " + std::to_string(t.request.maxResponseBytes) + " bytes");
            t.body.clear();
        } else if (code != CURLE_OK) {
            error = Describe(t, t.errorText[0] ? t.errorText : Curl().easy_strerror(code));
        } else if (status >= 400 || status < 100) {
            error = Describe(t, "HTTP status " + std::to_string(status));
        }
        Finish(t.state, status, std::move(t.body), std::move(error));
    }

    void Run() {
        if (Curl().loaded) multi = Curl().multi_init();
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            bool stop = false;
            {
                std::unique_lock lock(mutex);
                if (active.empty()) wake.wait(lock, [&] { return stopping || !pending.empty(); });
                stop = stopping;
                incoming.swap(pending);
            }
            if (stop) {
                for (auto& [easy, t] : active) {
                    Curl().multi_remove_handle(multi, easy);
                    Finish(t->state, 0, "", Describe(*t, "HTTP client shut down"));
                }
                for (auto& t : incoming) Finish(t->state, 0, "", Describe(*t, "HTTP client shut down"));
                return;
            }
            for (auto& t : incoming) {
                if (t->state->cancelled) {
                    Finish(t->state, 0, "", Describe(*t, "cancelled"));
                } else if (auto error = Start(*t); !error.empty()) {
                    if (t->easy) Curl().multi_remove_handle(multi, t->easy);
                    Finish(t->state, 0, "", std::move(error));
                } else {
                    CURL* easy = t->easy;
                    active.emplace(easy, std::move(t));
                }
            }
            for (auto it = active.begin(); it != active.end();) {
                if (!it->second->state->cancelled) {
                    ++it;
                    continue;
                }
                Curl().multi_remove_handle(multi, it->first);
                Finish(it->second->state, 0, "", Describe(*it->second, "cancelled"));
                it = active.erase(it);
            }
            if (!multi) continue;  // libcurl is missing: every transfer failed to start
            int running = 0;
            Curl().multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                const auto it = active.find(message->easy_handle);
                if (it == active.end()) continue;
                const CURLcode code = message->data.result;
                Curl().multi_remove_handle(multi, it->first);
                Done(*it->second, code);
                active.erase(it);
            }
            if (!active.empty()) Curl().multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }
};

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) {}

HttpClient::~HttpClient() { Shutdown(); }

std::string HttpClient::CheckUrl(std::string_view url) {
    const bool printable = !url.empty() && std::none_of(url.begin(), url.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7f;
    });
    if (printable && !SchemeOf(url).empty()) return "";
    return "refused URL " + RedactUrl(url) + ": only http and https URLs with a host are allowed";
}

std::string HttpClient::RedactUrl(std::string_view url) {
    std::string out(url.substr(0, url.find_first_of("?#")));
    const auto authority = out.find("://");
    const auto start = authority == std::string::npos ? 0 : authority + 3;
    const auto end = std::min(out.find('/', start), out.size());
    if (const auto at = out.rfind('@', end); at != std::string::npos && at >= start)
        out.erase(start, at + 1 - start);
    // Control bytes would let a URL forge log lines.
    for (auto& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

HttpResponse HttpClient::Send(HttpRequest request, Callback callback) {
    auto state = std::make_shared<HttpResponse::State>();
    state->hasCallback = static_cast<bool>(callback);
    state->callback = std::move(callback);
    state->wakeWorker = [weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->Wake();
    };
    HttpResponse response(state);

    auto transfer = std::make_unique<Core::Transfer>();
    transfer->state = state;
    transfer->scheme = SchemeOf(request.url);
    transfer->request = std::move(request);
    std::string refusal = CheckUrl(transfer->request.url);
    if (refusal.empty() && std::any_of(transfer->request.headers.begin(), transfer->request.headers.end(),
                                       [](const std::string& h) { return HasLineBreakOrNul(h); }))
        refusal = "refused header: a header may not hold a line break";
    if (refusal.empty() && HasLineBreakOrNul(transfer->request.contentType))
        refusal = "refused content type: it may not hold a line break";
    {
        std::lock_guard lock(core_->mutex);
        if (refusal.empty() && core_->stopping) refusal = Core::Describe(*transfer, "HTTP client shut down");
        if (refusal.empty()) {
            core_->pending.push_back(std::move(transfer));
            if (!worker_.joinable()) worker_ = std::thread([core = core_] { core->Run(); });
        }
    }
    if (!refusal.empty()) {
        core_->Finish(state, 0, "", std::move(refusal));
        return response;
    }
    core_->Wake();
    return response;
}

HttpResponse HttpClient::Get(std::string url, Callback callback) {
    HttpRequest request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(callback));
}

HttpResponse HttpClient::Post(std::string url, std::string body, std::string contentType, Callback callback) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    return Send(std::move(request), std::move(callback));
}

int HttpClient::PumpCompleted() {
    std::vector<std::shared_ptr<HttpResponse::State>> ready;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->stopping) return 0;
        ready.swap(core_->completed);
    }
    int delivered = 0;
    for (auto& state : ready) {
        if (state->cancelled || !state->callback) continue;
        // Moved out first: a callback may drop the last handle or send a new request.
        auto callback = std::move(state->callback);
        callback(HttpResponse(state));
        ++delivered;
    }
    return delivered;
}

void HttpClient::Shutdown() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->completed.clear();
    }
    core_->Wake();
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(core_->mutex);
    core_->completed.clear();
}

}  // namespace engine
