#pragma once
// The haptics switch, for the whole process: Init turns the engine's haptics on exactly when the
// profile's Vibrate counter is 1 (at start-up and whenever the setting changes), and Haptic plays
// one pattern, which the engine ignores while switched off.
#include "engine/platform/Haptics.h"

class VibrateManager {
public:
    static VibrateManager* Instance();

    void Init();
    void Haptic(engine::Haptics::Pattern type);
    bool enabled() const { return engine::Haptics::Main().IsEnabled(); }
};
