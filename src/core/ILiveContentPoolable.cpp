#include "core/ILiveContentPoolable.h"

void ILiveContentPoolable::KillEverything() {
    for (auto& sweep : sweeps_) sweep();
}

void ILiveContentPoolable::RegisterSweep(std::function<void()> sweep) { sweeps_.push_back(std::move(sweep)); }
