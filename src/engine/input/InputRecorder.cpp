#include "engine/input/InputRecorder.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

namespace engine {

namespace {

// The shortest text that reads back as the same double.
std::string Exact(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

InputRecorder::~InputRecorder() {
    if (isOpen()) Input::SetObserver({});
}

bool InputRecorder::Open(const std::filesystem::path& path, const std::string& header, std::string& error) {
    path_ = path;
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = path.string() + ": cannot be written";
        return false;
    }
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) out_ << "# " << line << "\n";
    out_.flush();
    Input::SetObserver([this](Input::Change change, Vec2 at) { Write(change, at); });
    return true;
}

void InputRecorder::BeginFrame(double from, double to, Vec2 screen) {
    if (wroteThisFrame_) out_.flush();
    wroteThisFrame_ = false;
    if (isOpen() && !out_) {  // full storage: say so once rather than lose the rest unseen
        Log::Error(path_.string() + ": cannot be written; the recording stops here");
        Input::SetObserver({});
        out_.close();
    }
    // The middle of the frame is the time furthest from both of its edges: rounding in the text
    // cannot move the change to a neighbouring frame.
    frameTime_ = (from + to) / 2;
    screen_ = screen;
}

void InputRecorder::Write(Input::Change change, Vec2 at) {
    // Releasing what is not held only moves the pointer; a script says so plainly (and would drop
    // an up without a press).
    if (change == Input::Change::Up && !Input::GetMouseButton()) change = Input::Change::Move;
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", frameTime_);
    out_ << time << ' ';
    if (change == Input::Change::Back) {
        out_ << "back\n";
    } else {
        const char* action = change == Input::Change::Down ? "down"
                             : change == Input::Change::Up ? "up"
                                                           : "move";
        out_ << action << ' ' << Exact(at.x * double{InputScript::kLogicalSize.x} / screen_.x) << ' '
             << Exact(at.y * double{InputScript::kLogicalSize.y} / screen_.y) << '\n';
    }
    wroteThisFrame_ = true;
}

void InputRecorder::Close(int64_t frames) {
    if (!isOpen()) return;
    Input::SetObserver({});
    out_ << "# ended after " << frames << " frames (replay with --frames " << frames << ")\n";
    out_.close();
}

}  // namespace engine
