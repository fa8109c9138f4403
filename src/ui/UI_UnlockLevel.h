#pragma once
// One bonus line of the level-up screen: the bonus a hero's level row brings ("Lv5: Increase 10%
// HP"), its attribute's picture, and whether the hero has reached that level (locked lines are
// dimmed, with a lock mark, on the locked background).
#include "data/CharacterData.h"
#include "data/UpgradeData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UI_UnlockLevel : public engine::Component {
public:
    static constexpr const char* kLocked = "art/ui/popup/row.svg";
    static constexpr const char* kUnlocked = "art/ui/panels/cell.svg";
    static constexpr engine::Color lockColor = engine::Color(0.45f, 0.42f, 0.4f);
    static constexpr engine::Color unlockedColor = engine::Color::Hex(0x2E9E3A);

    engine::Ref<engine::Image> bg, icon;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::GameObject> objLock;
    bool locked = true;

    // A line of `size` canvas units under `parent`.
    static UI_UnlockLevel& Build(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size);
    // The row's Level bonus for a hero now at `heroLevel`; no row hides the line.
    void SetData(std::int32_t heroLevel, const UpgradeData* unlockData);
    // "10%" for a Percent modifier, the plain value otherwise.
    static std::string Amount(const AttributeModify& modify);
    bool WantsUpdate() const override { return false; }
};
