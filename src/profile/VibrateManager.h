#pragma once
// The haptics switch: on when the profile's Vibrate counter is 1.
#include "core/Singleton.h"

class VibrateManager : public Singleton<VibrateManager> {
public:
    void Init();
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = false;
};
