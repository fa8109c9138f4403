#pragma once
// The process-wide scene state that outlives every scene load: which scene runs, which ran when
// the last load began, and the visual theme. BaseScene exposes these as its statics; lower layers
// (sprite lookups, hero graphics) read the theme from here.
#include "engine/core/SessionReset.h"

namespace Korvel::Core {

enum class SceneName { SplashScene = 0, MenuScene = 1, GameScene = 2, MiniGame = 3 };
enum class Theme { Normal = 0, Noel = 1 };

struct SceneState {
    static inline SceneName currentSceneName = SceneName::SplashScene;
    static inline SceneName prevSceneName = SceneName::SplashScene;
    static inline Theme theme = Theme::Normal;
    static inline const engine::SessionReset resets_{currentSceneName, prevSceneName, theme};
};

const char* ToString(SceneName name);

}  // namespace Korvel::Core
