#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
constexpr size_t kCaptureLimit = 4096;
bool quiet = false;
bool capture = false;
std::deque<std::string>& CapturedLines() {
    static std::deque<std::string> lines;
    return lines;
}
}  // namespace

void Log::Write(Level level, std::string_view line) {
    if (!quiet) {
        const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
    if (capture) {
        auto& lines = CapturedLines();
        lines.emplace_back(line);
        if (lines.size() > kCaptureLimit) lines.pop_front();
    }
}

void Log::SetQuiet(bool q) { quiet = q; }
void Log::SetCapture(bool c) { capture = c; }
const std::deque<std::string>& Log::Captured() { return CapturedLines(); }
void Log::ClearCaptured() { CapturedLines().clear(); }
bool Log::Contains(std::string_view fragment) {
    for (const auto& line : CapturedLines())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
