#pragma once
// One HTTP request as the game describes it to HttpClient: a plain definition, filled in and
// handed over (the client copies it). The defaults bound every request, because a URL may come
// from a remote setting and an answer from anywhere.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;                                       // http:// or https:// only
    std::string body;                                      // POST only
    std::string contentType = "application/octet-stream";  // POST only
    std::vector<std::string> headers;                      // "Name: value", no line breaks
    // Zero or less means the default: no request may wait for ever.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // A larger answer is refused with an error rather than held in memory.
    std::size_t maxResponseBytes = 1u << 20;
};

}  // namespace engine
