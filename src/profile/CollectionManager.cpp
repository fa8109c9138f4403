#include "profile/CollectionManager.h"

void CollectionManager::Init() { initialised_ = true; }
