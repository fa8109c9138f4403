#pragma once
// The small state machine every unit host runs: at most one record per state, each with start,
// update and stop actions. Setting the current state runs the old record's stop actions, switches,
// then runs the new record's start actions; Update runs the current record's update actions.
#include <vector>

#include "engine/core/Event.h"

namespace Taviron {

template <class TState>
class StateMachine {
public:
    struct Record {
        TState state{};
        engine::Event<> onStart;
        engine::Event<> onUpdate;
        engine::Event<> onStop;
    };

    StateMachine() = default;
    // currentRecord_ and currentUpdate_ point into the list: a copy would point into the original's, while a
    // move takes the list's storage with it.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    StateMachine(StateMachine&&) noexcept = default;
    StateMachine& operator=(StateMachine&&) noexcept = default;

    // A state already added keeps its first record.
    void Add(const Record& record) {
        if (Find(record.state)) return;
        records_.push_back(record);
        Keep(hasCurrent_ ? Find(current_) : nullptr);  // the list may have moved
    }
    bool IsSupportState(TState state) const { return Find(state) != nullptr; }
    TState CurrentState() const { return current_; }
    void SetCurrentState(TState state) {
        if (const Record* old = Find(current_); old && hasCurrent_) old->onStop.Invoke();
        current_ = state;
        hasCurrent_ = true;
        Keep(Find(state));
        if (const Record* next = currentRecord_) next->onStart.Invoke();
    }
    // Every unit, every frame: the current record's update is kept rather than looked up (a record
    // never changes once added), and none when it has no action.
    void Update() const {
        if (currentUpdate_) currentUpdate_->Invoke();
    }

private:
    void Keep(const Record* record) {
        currentRecord_ = record;
        currentUpdate_ = record && record->onUpdate.Count() > 0 ? &record->onUpdate : nullptr;
    }
    const Record* Find(TState state) const {
        for (const Record& r : records_)
            if (r.state == state) return &r;
        return nullptr;
    }
    std::vector<Record> records_;
    const Record* currentRecord_ = nullptr;  // the record of current_ once set, else none
    const engine::Event<>* currentUpdate_ = nullptr;
    TState current_{};
    bool hasCurrent_ = false;
};

}  // namespace Taviron
