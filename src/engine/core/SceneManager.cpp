#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}
bool SceneManager::IsRegistered(const std::string& name) { return builders_.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    pending_ = std::make_unique<Pending>(Pending{name, std::make_shared<AsyncOperation>(), 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_ = std::make_unique<Pending>(Pending{name, op, 1});
    return op;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    pending_.reset();
    Switch(name);
}

Scene& SceneManager::Persistent() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    return *persistent_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get() && persistent_) return;
    root->MoveToScene(Persistent());
}

GameObject* SceneManager::FindWithTag(std::string_view tag) {
    for (const Scene* scene : {active_.get(), persistent_.get()})
        if (scene)
            for (const auto& root : scene->roots())
                if (GameObject* found = root->FindWithTag(tag)) return found;
    return nullptr;
}

Scene& SceneManager::SceneForNewObjects() {
    if (building_) return *building_;
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    return *active_;
}

void SceneManager::ProcessLoads() {
    if (!pending_) return;
    if (pending_->framesLeft > 0) {
        --pending_->framesLeft;
        pending_->operation->progress = 0.9f;
        return;
    }
    auto pending = std::move(pending_);
    Switch(pending->name);
    pending->operation->progress = 1;
    pending->operation->isDone = true;
}

void SceneManager::Switch(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    if (active_) {
        active_->Unload();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(name);
    building_ = active_.get();
    it->second(*active_);
    building_ = nullptr;
    ++loads_;
    if (sceneLoaded) sceneLoaded(*active_);
}

void SceneManager::UnloadAll() {
    pending_.reset();
    if (active_) active_->Unload();
    active_.reset();
    if (persistent_) persistent_->Unload();
    persistent_.reset();
}

}  // namespace engine
