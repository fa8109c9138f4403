#pragma once
// The frame loop's list of active-and-enabled components, in the order they became so: Start
// before a component's first Update, then Update and LateUpdate passes. Components that join
// during a pass wait for the next one.
#include <cstddef>
#include <vector>

namespace engine {

class Component;

class Behaviours {
public:
    static void Add(Component& component);
    static void Remove(Component& component);
    static void UpdateAll();
    static void LateUpdateAll();
    static size_t Count();

private:
    static void Compact();
    static inline std::vector<Component*> list_;
    static inline bool dirty_ = false;
    static inline int passing_ = 0;
};

}  // namespace engine
