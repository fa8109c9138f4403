#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() { Unload(); }

void Scene::Unload() {
    // Everything is disabled before anything is destroyed, as listeners are cleared on disable
    // and nothing should hear the teardown of its neighbours.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->SetActive(false);
    while (!roots_.empty()) GameObject::DestroyImmediate(roots_.back().get());
}

}  // namespace engine
