#pragma once
// Pointer input replayed at given times, so an end-to-end run repeats exactly. One event a line:
//
//     # seconds  action  x    y        (screen pixels of the 540 x 960 window)
//     1.50       down    270  880
//     1.55       move    300  860
//     1.60       up      300  860
//     2.00       back
//     3.00       tap     270  880      (down, then up one frame later)
//
// Times are real seconds since the start of the run. Blank lines and '#' comments are skipped.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class InputScript {
public:
    struct Event {
        double time;
        enum class Action { Down, Move, Up, Back, Tap } action;
        Vec2 at;
    };

    // Throws std::runtime_error naming the file and line of the first bad line.
    static InputScript Load(const std::filesystem::path& path);
    static InputScript Parse(const std::string& text, const std::string& name);

    // Feeds Input with every event due by `now`; a tap's release comes on the next call.
    void Feed(double now);
    bool finished() const { return next_ >= events_.size() && !pendingUp_; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    bool pendingUp_ = false;
    Vec2 pendingAt_;
};

}  // namespace engine
