#pragma once
// The base of every scene's main object. It holds the process-wide scene state (current and
// previous scene, theme), runs the common scene start, and owns scene clean-up: after a battle
// (CleanUp) and when the scene unloads (its object is disabled), when every hub listener is cleared
// and every live pooled object is swept so nothing leaks into the next scene.
#include <functional>
#include <optional>
#include <vector>

#include "core/SceneState.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Korvel::Core {

class BaseScene : public Singleton<BaseScene> {
public:
    static inline SceneName& currentSceneName = SceneState::currentSceneName;
    static inline SceneName& prevSceneName = SceneState::prevSceneName;
    static inline Theme& theme = SceneState::theme;

    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::Camera> GameCamera;
    SceneName sceneName = SceneName::GameScene;
    std::vector<std::function<void()>> Reset;

    // Hooks for the managers of the interface layer, which sits above this one: the popup manager
    // and the reward flight register here when they exist. Each adds its own listener to
    // handUICamera (owner `this`, removed when it goes), so all of them hear every scene start.
    // initTutorial waits for a tutorial, which is not built yet: until one fills it, none runs.
    static inline engine::Event<engine::Camera*> handUICamera;
    static inline std::function<void()> initTutorial;
    static inline std::function<void()> disableAllPopups;

    void Start() override;
    void OnDisable() override;
    // Builds the scene's interface; the battle screen overrides it.
    virtual void Init() {}
    void CleanUp();
    // The theme a start-up scene chooses; none for other scenes.
    virtual std::optional<Theme> SplashTheme() const { return std::nullopt; }

protected:
    void CommonStart();

private:
    void RunReset();
};

}  // namespace Korvel::Core
