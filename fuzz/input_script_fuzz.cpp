// libFuzzer target for the input-script reader: any text either fails with one error naming the
// line, or gives a script that replays onto screens of several sizes without a crash, a hang or
// undefined behaviour under the sanitizers, whose times never go back, and that always drains.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);  // an ignored 'up' is a warning per line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(text, "fuzz");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("fuzz:", 0) != 0) {
            std::fprintf(stderr, "an error that names no line: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    const auto& events = script.events();
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].time < events[i - 1].time) {
            std::fprintf(stderr, "event %zu goes back in time\n", i);
            std::abort();
        }
    for (const engine::Vec2 screen :
         {engine::Vec2{540, 960}, engine::Vec2{1080, 2340}, engine::Vec2{100, 100}}) {
        engine::InputScript replay = script;
        engine::Input::Reset();
        const double end = events.empty() ? 0 : events.back().time;
        // Frames until everything is due, then one per event at most: a queue that never drains is
        // a fault.
        double now = 0;
        for (int frame = 0; frame < 200 && now < end; ++frame) {
            engine::Input::BeginFrame();
            now = frame / 60.0;
            replay.Feed(now, screen);
        }
        for (size_t frame = 0; frame <= 2 * events.size() + 1 && !replay.finished(); ++frame) {
            engine::Input::BeginFrame();
            replay.Feed(end, screen);
        }
        if (!replay.finished()) {
            std::fprintf(stderr, "the script never finished\n");
            std::abort();
        }
    }
    return 0;
}
