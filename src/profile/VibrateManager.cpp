#include "profile/VibrateManager.h"

#include "profile/User.h"

void VibrateManager::Init() { enabled_ = User::Instance()[ItemID::Vibrate] == 1; }
