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
        Log::Error(std::string("routine on ") + (owner ? owner->gameObject().name : "?") +
                   " failed: " + e.what());
        return true;
    }
}
}  // namespace

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!routine.valid() || !owner.isActiveAndEnabled()) return {};
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>(Entry{nextId_++, Ref<Component>(&owner), std::move(routine)});
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry{nextId_++, Ref<Component>(&owner), std::move(routine)};
    }
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    ++owner.routines_;
    ++ticking_;
    if (StepSafely(e->routine, &owner)) MarkStopped(*e);
    --ticking_;
    const RoutineHandle handle{e->id};
    if (e->stopped && ticking_ == 0) Sweep();
    return handle;
}

void Routines::MarkStopped(Entry& e) {
    e.stopped = true;
    anyStopped_ = true;
}

void Routines::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) MarkStopped(*e);
    if (ticking_ == 0) Sweep();
}

void Routines::StopAll(const Component& owner) {
    if (owner.routines_ > 0)
        for (auto& e : entries_)
            if (e->owner.get() == &owner) MarkStopped(*e);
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
            MarkStopped(*e);
            continue;
        }
        if (StepSafely(e->routine, owner)) MarkStopped(*e);
    }
    --ticking_;
    if (ticking_ == 0) Sweep();
}

void Routines::Sweep() {
    // Moving the finished entries out first keeps the list consistent if a coroutine frame's
    // destruction starts or stops other routines.
    if (!anyStopped_) return;
    anyStopped_ = false;
    // A sweep nested in a frame's destruction finds the kept list taken and uses a fresh one.
    std::vector<std::unique_ptr<Entry>> finished = std::move(finishing_);
    finished.clear();
    // By hand rather than stable_partition, which takes a buffer from the heap on every call.
    size_t kept = 0;
    for (auto& e : entries_) {
        if (e->stopped)
            finished.push_back(std::move(e));
        else if (&entries_[kept++] != &e)
            entries_[kept - 1] = std::move(e);
    }
    entries_.resize(kept);
    for (auto& e : finished) {
        if (Component* owner = e->owner.get()) --owner->routines_;
        e->routine = Routine();
        e->owner = {};
    }
    std::move(finished.begin(), finished.end(), std::back_inserter(spare_));
    finished.clear();
    if (finished.capacity() > finishing_.capacity()) finishing_ = std::move(finished);
}

size_t Routines::Count() { return entries_.size(); }

void Routines::Reserve(size_t count) {
    for (auto* list : {&entries_, &spare_, &finishing_}) list->reserve(count);
    while (entries_.size() + spare_.size() < count) spare_.push_back(std::make_unique<Entry>());
}

void Routines::Clear() {
    for (auto& e : entries_) MarkStopped(*e);
    if (ticking_ == 0) Sweep();
}

}  // namespace engine
