#pragma once
// The menu scene's one shared rule: whether the screen has a tablet's shape.
#include "battle/BaseScene.h"

class MenuScene : public Korvel::Core::BaseScene {
public:
    MenuScene() { sceneName = Korvel::Core::SceneName::MenuScene; }
    // Width / height rounded to two decimals (half to even) equals 0.75.
    static bool IsTablet();
    static bool IsTablet(int width, int height);
};
