#pragma once
// A template (prefab): a named factory that builds a GameObject tree into the root it is given,
// adding components and children and setting their fields. The registry runs it once to make the
// inactive model that lookups inspect, and again for every fresh copy.
//
//     Template{"Bullet_1", [](engine::GameObject& go) { go.AddComponent<Bullet>().speed = 12; }}
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace Vestrel::GameCore {

struct Template {
    std::string name;
    std::function<void(engine::GameObject&)> build;

    // An entry whose template was never assigned has neither.
    bool IsMissing() const { return name.empty() || !build; }
};

}  // namespace Vestrel::GameCore
