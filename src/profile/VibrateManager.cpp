#include "profile/VibrateManager.h"

#include "profile/User.h"

VibrateManager* VibrateManager::Instance() {
    static VibrateManager manager;
    return &manager;
}

void VibrateManager::Init() { engine::Haptics::Main().SetEnabled(User::Instance()[ItemID::Vibrate] == 1); }

void VibrateManager::Haptic(engine::Haptics::Pattern type) { engine::Haptics::Main().Play(type); }
