#include "core/SceneState.h"

namespace Korvel::Core {

const char* ToString(SceneName name) {
    switch (name) {
        case SceneName::SplashScene:
            return "SplashScene";
        case SceneName::MenuScene:
            return "MenuScene";
        case SceneName::GameScene:
            return "GameScene";
        case SceneName::MiniGame:
            return "MiniGame";
    }
    return "SplashScene";
}

}  // namespace Korvel::Core
