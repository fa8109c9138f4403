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

    // A state already added keeps its first record.
    void Add(const Record& record) {
        if (!Find(record.state)) records_.push_back(record);
    }
    bool IsSupportState(TState state) const { return Find(state) != nullptr; }
    TState CurrentState() const { return current_; }
    void SetCurrentState(TState state) {
        if (const Record* old = Find(current_); old && hasCurrent_) old->onStop.Invoke();
        current_ = state;
        hasCurrent_ = true;
        if (const Record* next = Find(state)) next->onStart.Invoke();
    }
    void Update() const {
        if (const Record* record = Find(current_); record && hasCurrent_) record->onUpdate.Invoke();
    }

private:
    const Record* Find(TState state) const {
        for (const Record& r : records_)
            if (r.state == state) return &r;
        return nullptr;
    }
    std::vector<Record> records_;
    TState current_{};
    bool hasCurrent_ = false;
};

}  // namespace Taviron
