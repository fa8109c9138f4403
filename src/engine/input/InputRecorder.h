#pragma once
// Writes a session's input as an input script (InputScript's format) while it is played, so that a
// player's bug report replays headless: `--input-script FILE` with the same seed, window size and
// saved progress repeats the session frame for frame. It observes Input, so it hears exactly what
// the game hears, whoever feeds it (the window, a script, a test); each change is written at the
// middle of the frame it came in, and pixel positions become logical coordinates.
//
// Lines are written and flushed frame by frame, not at the end: a session that crashes keeps its
// input up to the crash. Owned by the App while a run records (--record).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Input.h"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // Starts writing `path` with `header` (comment lines without their '#'); false with a reason.
    bool Open(const std::filesystem::path& path, const std::string& header, std::string& error);
    // The frame about to run spans game time (from, to]; its window is `screen` pixels.
    void BeginFrame(double from, double to, Vec2 screen);
    // Writes the closing line with the number of frames run and stops listening.
    void Close(int64_t frames);
    bool isOpen() const { return out_.is_open(); }

private:
    void Write(Input::Change change, Vec2 at);

    std::filesystem::path path_;
    std::ofstream out_;
    double frameTime_ = 0;
    Vec2 screen_{540, 960};
    bool wroteThisFrame_ = false;
};

}  // namespace engine
