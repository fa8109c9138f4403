#pragma once
// One recorded analytics event as the JSON line it is stored and sent as, formatted into a buffer
// of fixed size so that recording on the main thread allocates nothing:
//   {"id":"5f0c...-42","user":"9a1e...","ts":1767400000123,"kind":"event","name":"level_win",
//    "params":{"level":3,"time":65}}
// "id" is the run's random identifier and the event's number in the run, unique across runs and
// devices, so a receiver drops a batch it has stored already. "user" is the installation's own
// random identifier (the same across runs). "ts" is milliseconds since 1970 (UTC).
// "kind" is "event" or "property" (a user property: its value in "params" as "value").
// Texts are escaped for JSON; one that would not fit is cut at a character boundary and the line
// says "cut":true.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "profile/AnalyticsParam.h"

namespace MyGame {

class AnalyticsLine {
public:
    static constexpr std::size_t kCapacity = 480;
    // Attribution: the copy of an ad event meant for the install-attribution service.
    enum class Kind { Event, Property, Attribution };

    // `run` and `user` are identifiers (hex text); the line ends with '\n'.
    void Format(std::string_view run, std::string_view user, std::uint64_t sequence, std::int64_t unixMillis,
                Kind kind, std::string_view name, std::span<const AnalyticsParam> params);

    std::string_view View() const { return {bytes_.data(), size_}; }

private:
    std::array<char, kCapacity> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace MyGame
