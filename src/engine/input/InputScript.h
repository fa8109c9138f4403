#pragma once
// Pointer input replayed at given times, so an end-to-end run repeats exactly. One event a line:
//
//     # seconds  action  x    y
//     1.50       down    270  880
//     1.55       move    300  860
//     1.60       up      300  860
//     2.00       back
//     3.00       tap     270  880      (down, then up one frame later)
//
// x and y are logical screen coordinates of the 540 x 960 design resolution (y down), not window
// pixels: a point keeps its place as a fraction of the window, so a script hits the same spot at
// every window size of the 9:16 design shape (and at another shape, the same fraction of it).
// Times are seconds of game frames since the start of the run (1/60 s a frame headless), never
// going back from one line to the next; an event fires in the first frame whose time has reached
// it, and at most one press or release reaches the game per frame (PointerQueue). Blank lines and
// '#' comments are skipped, and so is a UTF-8 byte-order mark at the start. A bad line, or anything after a
// command, is an error naming the file and line; an up with no press to release is ignored with a warning.
// The session recorder (InputRecorder) writes this format.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/PointerQueue.h"

namespace engine {

class InputScript {
public:
    static constexpr Vec2 kLogicalSize{540, 960};
    // Far above any recorded session (an hour of moves is a few megabytes).
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    struct Event {
        double time;
        enum class Action { Down, Move, Up, Back, Tap } action;
        // Logical coordinates, kept in double so a recorded pixel maps back to the same pixel.
        double x = 0, y = 0;
    };

    // Throws std::runtime_error naming the file (and the line of the first bad line); a file over
    // kMaxBytes is refused without being read whole.
    static InputScript Load(const std::filesystem::path& path);
    static InputScript Parse(const std::string& text, const std::string& name);

    // Feeds Input with every event due by `now`, mapped onto a screen of `screen` pixels; a tap's
    // release comes on the next call.
    void Feed(double now, Vec2 screen = kLogicalSize);
    bool finished() const { return next_ >= events_.size() && queue_.empty(); }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    PointerQueue queue_;
};

}  // namespace engine
