#pragma once
// The frame loop's lists of active-and-enabled components, in the order they became so: Start
// before a component's first Update, then Update and LateUpdate passes. Components that join
// during a pass wait for the next one.
//
// Most components do their work in routines and event handlers and leave Update or LateUpdate
// empty. The empty forms of Component tell the loop so the first time they run, and the loop
// stops calling them until the component is enabled again.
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
    // Components that are called each frame, by Update (or Start still to come) and LateUpdate.
    static size_t Count();
    static size_t LateCount();

private:
    friend class Component;
    struct Pass {
        std::vector<Component*> list;
        bool dirty = false;
    };
    static void Compact(Pass& pass);
    static void Drop(Pass& pass, Component& component);
    static Pass update_, late_;
    static inline int passing_ = 0;
    // Set by Component's own empty Update and LateUpdate to the component they ran for.
    static inline const Component* idle_ = nullptr;
};

}  // namespace engine
