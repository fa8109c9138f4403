#include "profile/ShopManager.h"

void ShopManager::Init() { initialised_ = true; }
