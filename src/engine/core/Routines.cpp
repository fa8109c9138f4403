#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
bool StepSafely(Routine& routine, const Component* owner) {
    try {
        return routine.Step();
    } catch (const std::exception& e) {
        Log::Error(std::string("routine on ") + (owner ? owner->gameObject().name : "?") + " failed: " + e.what());
        return true;
    }
}
}  // namespace

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!routine.valid() || !owner.isActiveAndEnabled()) return {};
    auto entry = std::make_unique<Entry>(Entry{nextId_++, Ref<Component>(&owner), std::move(routine)});
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    ++ticking_;
    if (StepSafely(e->routine, &owner)) e->stopped = true;
    --ticking_;
    const RoutineHandle handle{e->id};
    if (e->stopped && ticking_ == 0) Sweep();
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

void Routines::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner.get() == &owner) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

bool Routines::IsRunning(RoutineHandle handle) {
    return handle && std::any_of(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

void Routines::Tick() {
    ++ticking_;
    const size_t count = entries_.size();  // routines started during the pass already had their first step
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped) continue;
        Component* owner = e->owner.get();
        if (!owner || !owner->isActiveAndEnabled()) {
            e->stopped = true;
            continue;
        }
        if (StepSafely(e->routine, owner)) e->stopped = true;
    }
    --ticking_;
    if (ticking_ == 0) Sweep();
}

void Routines::Sweep() {
    // Moving the finished entries out first keeps the list consistent if a coroutine frame's
    // destruction starts or stops other routines.
    if (std::none_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->stopped; })) return;
    std::vector<std::unique_ptr<Entry>> finished;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
    std::move(keep, entries_.end(), std::back_inserter(finished));
    entries_.erase(keep, entries_.end());
}

size_t Routines::Count() { return entries_.size(); }

void Routines::Clear() {
    for (auto& e : entries_) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

}  // namespace engine
