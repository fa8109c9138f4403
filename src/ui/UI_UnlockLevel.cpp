#include "ui/UI_UnlockLevel.h"

#include <cmath>
#include <string>

#include "engine/ui/Strings.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"

using engine::GameObject;
using engine::Vec2;

UI_UnlockLevel& UI_UnlockLevel::Build(GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& line = PopupFrame::Cell(parent, "UI_UnlockLevel", size);
    line.GetComponent<engine::RectTransform>()->anchoredPosition = position;
    auto& view = line.AddComponent<UI_UnlockLevel>();
    view.bg = line.GetComponent<engine::Image>();
    view.icon = &PopupFrame::Picture(line, {0, 0.5f}, {30, 0}, {34, 34}, "");
    const float width = size.x - 120;
    engine::Text& text = PopupFrame::Label(line, {0, 0.5f}, {52 + width / 2, 0}, {width, 32}, "", 22);
    text.alignment = engine::Text::Align::Left;
    view.txtLevel = &text;
    engine::Text& lock = PopupFrame::Label(line, {1, 0.5f}, {-40, 0}, {66, 26}, "", 18);
    lock.SetKey("hero.locked");
    lock.color = lockColor;
    view.objLock = &lock.gameObject();
    return view;
}

std::string UI_UnlockLevel::Amount(const AttributeModify& modify) {
    if (modify.modifyType != ModifyType::Percent) {
        const float v = modify.value;
        return v == std::trunc(v) ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
    }
    return std::to_string(static_cast<int>(std::lround(modify.value * 100))) + "%";
}

void UI_UnlockLevel::SetData(std::int32_t heroLevel, const UpgradeData* unlockData) {
    const UpgradeRequireData* step =
        unlockData ? unlockData->GetUpLevelRequireData(UpgradeType::Level) : nullptr;
    gameObject().SetActive(step && !step->attributeModifys.empty());
    if (!step || step->attributeModifys.empty()) return;
    const AttributeModify& modify = step->attributeModifys.front();
    locked = heroLevel < unlockData->level;
    if (engine::Image* picture = icon.get()) {
        picture->picture = RewardLayout::SpriteOf(modify.attribute);
        picture->color = locked ? lockColor : engine::Color::White();
    }
    if (engine::Text* text = txtLevel.get()) {
        const std::string attribute = "item." + ToString(modify.attribute);
        text->SetKey("hero.bonus", {std::to_string(unlockData->level), Amount(modify),
                                    engine::Strings::Has(attribute) ? engine::Strings::Get(attribute)
                                                                    : ToString(modify.attribute)});
        text->color = locked ? lockColor : unlockedColor;
    }
    if (GameObject* lock = objLock.get()) lock->SetActive(locked);
    if (engine::Image* back = bg.get()) back->picture = locked ? kLocked : kUnlocked;
}
