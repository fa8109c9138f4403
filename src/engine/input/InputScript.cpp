#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Farther out is no pointer position but a typo (and would lose precision as a float).
constexpr double kFarthest = 100000;

std::optional<double> Number(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Shown(const std::string& word) {
    constexpr size_t kMax = 24;
    return "'" + (word.size() > kMax ? word.substr(0, kMax) + "..." : word) + "'";
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    // Read at most one byte past the limit: a device or a runaway file ends here, not in memory.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw std::runtime_error(path.string() + ": cannot be read");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
        throw std::runtime_error(path.string() + ": larger than " + std::to_string(kMaxBytes >> 20) +
                                 " MiB, too big for an input script");
    return Parse(text, path.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    using Action = Event::Action;
    InputScript script;
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    bool held = false;  // as Input will see it, to spot a release of nothing
    int previousLine = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto fail = [&](const std::string& problem) {
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + problem);
        };
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;

        const std::optional<double> time = Number(words[0]);
        if (!time) fail("expected a time in seconds, got " + Shown(words[0]));
        if (*time < 0) fail("time must not be negative");
        if (!script.events_.empty() && *time < script.events_.back().time)
            fail("time " + words[0] + " is before the time of line " + std::to_string(previousLine) +
                 ": lines must be in time order");
        if (words.size() < 2) fail("expected an action");
        const std::string& action = words[1];
        Event e{*time, Action::Down};
        if (action == "down")
            e.action = Action::Down;
        else if (action == "move")
            e.action = Action::Move;
        else if (action == "up")
            e.action = Action::Up;
        else if (action == "back")
            e.action = Action::Back;
        else if (action == "tap")
            e.action = Action::Tap;
        else
            fail("unknown action " + Shown(action) + " (down, move, up, tap or back)");
        size_t used = 2;
        if (e.action != Action::Back) {
            const std::optional<double> x = words.size() > 2 ? Number(words[2]) : std::nullopt;
            const std::optional<double> y = words.size() > 3 ? Number(words[3]) : std::nullopt;
            if (!x || !y) fail("expected x and y after '" + action + "'");
            if (std::abs(*x) > kFarthest || std::abs(*y) > kFarthest)
                fail("x and y must lie between -100000 and 100000");
            e.x = *x;
            e.y = *y;
            used = 4;
        }
        if (words.size() > used) fail("unexpected " + Shown(words[used]) + " after the command");

        if (e.action == Action::Up && !held) {
            Log::Warning(name + ":" + std::to_string(number) + ": 'up' with no press to release, ignored");
            continue;
        }
        if (e.action == Action::Down) held = true;
        if (e.action == Action::Up || e.action == Action::Tap) held = false;
        script.events_.push_back(e);
        previousLine = number;
    }
    return script;
}

void InputScript::Feed(double now, Vec2 screen) {
    using Action = Event::Action;
    while (next_ < events_.size() && events_[next_].time <= now) {
        const Event& e = events_[next_++];
        const Vec2 at{static_cast<float>(e.x * screen.x / kLogicalSize.x),
                      static_cast<float>(e.y * screen.y / kLogicalSize.y)};
        switch (e.action) {
            case Action::Down:
                queue_.Push(Input::Change::Down, at);
                break;
            case Action::Move:
                queue_.Push(Input::Change::Move, at);
                break;
            case Action::Up:
                queue_.Push(Input::Change::Up, at);
                break;
            case Action::Back:
                queue_.Push(Input::Change::Back, at);
                break;
            case Action::Tap:
                queue_.Push(Input::Change::Down, at);
                queue_.Push(Input::Change::Up, at);
                break;
        }
    }
    queue_.Drain();
}

}  // namespace engine
