#include "core/WaitForSecondsCache.h"

const engine::WaitSeconds& WaitForSecondsCache::Get(float seconds) {
    return scaled_.try_emplace(seconds, engine::Wait::Seconds(seconds)).first->second;
}

const engine::WaitSeconds& WaitForSecondsCache::GetRealTime(float seconds) {
    return real_.try_emplace(seconds, engine::Wait::RealSeconds(seconds)).first->second;
}
