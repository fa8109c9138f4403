#pragma once
// DmgItem: the floating damage number shown at every hit. It fades in, rises 80 canvas units with
// a quartic ease-out, fades out and returns to its pool; while it shows it follows its unit on the
// battle screen's overlay canvas, seen through the battle camera.
#include <vector>

#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "units/Direction.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine
class MainCharacter;

class DmgItem : public Taviron::Item {
public:
    static constexpr float kRise = 80;  // canvas units, in 0.3 s
    engine::Text* txtValue = nullptr;
    // 0: damage taken by player units, 1: by enemy units, 2: critical or dodged hits.
    std::vector<engine::Color> colors{engine::Color::Hex(0xFF4A3D), engine::Color::White(),
                                      engine::Color::Hex(0xFFD23F)};
    engine::RectTransform* rect = nullptr;
    engine::Vec3 offset{0, 2, 0};
    bool IsInit = false;
    bool isVisible = false;
    bool showing = false;
    Vestrel::GameCore::ContentRef<MainCharacter> root;

    void Show(MainCharacter* _root, int dmg, Direction hitDirection, bool isCrit, bool dodge);
    // Renders, ahead of a battle, the numbers these damages will show (as Show writes them on the
    // battle overlay), so that the battle's first hits render no text.
    static void PrepareNumbers(const std::vector<int>& damages);
    void Kill() override;
    void LateUpdate() override;

    // The rise's curve: 1 - (1 - t)^4.
    static float EaseOutQuart(float t);
    // The colour entry for a unit of that side (player side 1, enemy side 0).
    static int ColorIndex(bool playerSide, bool isCrit, bool dodge);
};
