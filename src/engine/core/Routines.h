#pragma once
// The scheduler of every running routine: started on a component, advanced once per frame after
// Update, stopped with its component. Stopping a routine from inside a running routine is safe:
// the coroutine frame is released after the frame's pass.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class Routines {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineHandle handle);
    // One pass over every routine; called by the frame loop after Update.
    static void Tick();
    static size_t Count();
    static void Clear();
    // Makes room for `count` routines running at once, so reaching that many (a battle's peak)
    // allocates no entry and grows no list.
    static void Reserve(size_t count);

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    static void Sweep();
    static void MarkStopped(Entry& e);
    static inline std::vector<std::unique_ptr<Entry>> entries_;
    // Finished entries are kept for the next Start, and the sweep's working list is kept too, so
    // that starting and finishing routines at a steady rate allocates nothing here.
    static inline std::vector<std::unique_ptr<Entry>> spare_;
    static inline std::vector<std::unique_ptr<Entry>> finishing_;
    static inline uint64_t nextId_ = 1;
    static inline bool anyStopped_ = false;  // an entry is marked stopped and not swept yet
    static inline int ticking_ = 0;
};

}  // namespace engine
