#pragma once
// Plain-text log lines on standard error, in the game's own words. Tests can capture the lines
// (SetCapture) to assert on what was logged; the capture keeps the most recent lines only.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view line) { Write(Level::Info, line); }
    static void Warning(std::string_view line) { Write(Level::Warning, line); }
    static void Error(std::string_view line) { Write(Level::Error, line); }
    static void Write(Level level, std::string_view line);

    // Quiet stops printing (captured lines are still kept); used by benchmarks and tests.
    static void SetQuiet(bool quiet);
    static void SetCapture(bool capture);
    static const std::deque<std::string>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view fragment);
};

}  // namespace engine
