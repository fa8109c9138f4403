#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

InputScript InputScript::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        double time;
        std::string action;
        if (!(fields >> time)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            throw std::runtime_error(name + ":" + std::to_string(number) + ": expected a time in seconds");
        }
        if (!(fields >> action))
            throw std::runtime_error(name + ":" + std::to_string(number) + ": expected an action");
        Event e{time, Event::Action::Down, {}};
        if (action == "down")
            e.action = Event::Action::Down;
        else if (action == "move")
            e.action = Event::Action::Move;
        else if (action == "up")
            e.action = Event::Action::Up;
        else if (action == "back")
            e.action = Event::Action::Back;
        else if (action == "tap")
            e.action = Event::Action::Tap;
        else
            throw std::runtime_error(name + ":" + std::to_string(number) + ": unknown action '" + action +
                                     "' (down, move, up, tap or back)");
        if (e.action != Event::Action::Back && !(fields >> e.at.x >> e.at.y))
            throw std::runtime_error(name + ":" + std::to_string(number) + ": expected x and y after '" +
                                     action + "'");
        if (time < 0)
            throw std::runtime_error(name + ":" + std::to_string(number) + ": time must not be negative");
        script.events_.push_back(e);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

void InputScript::Feed(double now) {
    if (pendingUp_) {
        Input::PointerUp(pendingAt_);
        pendingUp_ = false;
        return;  // one change of the pointer per frame keeps presses and releases apart
    }
    while (next_ < events_.size() && events_[next_].time <= now) {
        const Event& e = events_[next_++];
        switch (e.action) {
            case Event::Action::Down:
                Input::PointerDown(e.at);
                break;
            case Event::Action::Move:
                Input::PointerMove(e.at);
                break;
            case Event::Action::Up:
                Input::PointerUp(e.at);
                break;
            case Event::Action::Back:
                Input::Back();
                break;
            case Event::Action::Tap:
                Input::PointerDown(e.at);
                pendingUp_ = true;
                pendingAt_ = e.at;
                return;
        }
        if (e.action == Event::Action::Down || e.action == Event::Action::Up) return;
    }
}

}  // namespace engine
