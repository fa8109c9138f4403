#include "battle/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void DontDestroy::Start() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }
