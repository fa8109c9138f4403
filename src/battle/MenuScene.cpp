#include "battle/MenuScene.h"

#include <cfenv>
#include <cmath>

#include "engine/render/Screen.h"

bool MenuScene::IsTablet() { return IsTablet(engine::Screen::width(), engine::Screen::height()); }

bool MenuScene::IsTablet(int width, int height) {
    if (height <= 0) return false;
    // Scale, round to the nearest with ties to even, scale back: two-decimal banker's rounding.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(static_cast<double>(width) / height * 100.0) / 100.0;
    std::fesetround(saved);
    return rounded == 0.75;
}
