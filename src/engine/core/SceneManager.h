#pragma once
// Loads scenes by name. A scene is code: a builder registered under the scene's name that makes its
// objects. A load replaces the active scene at the end of a frame (the asynchronous form one frame
// later, reporting progress), after the old scene has been disabled and destroyed; objects moved to
// the persistent scene (DontDestroyOnLoad) survive every load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once, outside the frame loop (start-up and tests).
    static void LoadSceneNow(const std::string& name);

    static Scene* ActiveScene() { return active_.get(); }
    static Scene& Persistent();
    static void DontDestroyOnLoad(GameObject& object);
    // Where GameObject::Create puts a new root: the scene being built, else the active one.
    static Scene& SceneForNewObjects();
    // Runs the loads that are due; called by the frame loop at the end of every frame.
    static void ProcessLoads();
    static bool IsLoading() { return pending_ != nullptr; }
    // How many scenes have been switched to so far in this process.
    static uint64_t Loads() { return loads_; }
    // Destroys every scene, the persistent one included (shutdown and tests).
    static void UnloadAll();

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        if (active_)
            if (T* t = active_->FindObjectOfType<T>(includeInactive)) return t;
        return persistent_ ? persistent_->FindObjectOfType<T>(includeInactive) : nullptr;
    }

    // The first active object carrying `tag`, in the active scene and then the persistent one.
    static GameObject* FindWithTag(std::string_view tag);

    static inline std::function<void(Scene&)> sceneLoaded;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
    };
    static void Switch(const std::string& name);

    static inline std::map<std::string, Builder> builders_;
    static inline std::unique_ptr<Scene> active_;
    static inline std::unique_ptr<Scene> persistent_;
    static inline Scene* building_ = nullptr;
    static inline std::unique_ptr<Pending> pending_;
    static inline uint64_t loads_ = 0;
};

}  // namespace engine
