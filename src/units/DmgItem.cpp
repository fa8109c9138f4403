#include "units/DmgItem.h"

#include "core/Content.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "units/BattleContext.h"
#include "units/MainCharacter.h"
#include "units/NumberUtils.h"

using engine::Tweens;

float DmgItem::EaseOutQuart(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}

int DmgItem::ColorIndex(bool playerSide, bool isCrit, bool dodge) {
    if (playerSide) return dodge ? 2 : 0;
    return isCrit ? 2 : 1;
}

void DmgItem::Show(MainCharacter* _root, int dmg, Direction hitDirection, bool isCrit, bool dodge) {
    root = _root;
    showing = false;
    if (!IsInit) {
        rect = gameObject().GetComponent<engine::RectTransform>();
        if (!txtValue) txtValue = gameObject().GetComponentInChildren<engine::Text>(true);
        IsInit = true;
    }
    if (engine::GameObject* canvas = BattleContext::overlayCanvas.get())
        gameObject().SetParent(canvas, false);
    transform().localScale = engine::Vec3::One();
    if (!txtValue) return;
    engine::Transform& text = txtValue->transform();
    // The label is laid out by its rectangle, so the rise moves the rectangle's position.
    engine::RectTransform* textRect = txtValue->gameObject().GetComponent<engine::RectTransform>();
    if (textRect) textRect->anchoredPosition = {0, 0};
    // "MISS" in the player's language; the table's text is copied into the label's own storage.
    if (dodge)
        txtValue->text = engine::Strings::Get("battle.miss");
    else
        txtValue->text = NumberUtils::ToKMB(dmg);
    const bool playerSide = _root && _root->characterSide == CharacterSide::Player;
    const int index = ColorIndex(playerSide, isCrit, dodge);
    if (index < static_cast<int>(colors.size())) txtValue->color = colors[static_cast<size_t>(index)];
    showing = true;
    txtValue->color.a = 0;
    engine::Text* label = txtValue;
    Tweens::Value(0, 1, 0.2f, [label](float a) { label->color.a = a; }).Link(label);
    text.localScale = engine::Vec3::One();
    if (isCrit || dodge) Tweens::Scale(text, {1.2f, 1.2f, 1.2f}, 0.3f).Link(label);
    engine::Ref<DmgItem> self(this);
    Tweens::Value(0, 1, 0.3f,
                  [textRect](float t) {
                      if (textRect) textRect->anchoredPosition = {0, kRise * EaseOutQuart(t)};
                  })
        .Link(label)
        .OnComplete([label, self] {
            Tweens::Value(1, 0, 0.2f, [label](float a) { label->color.a = a; })
                .Link(label)
                .OnComplete([self] {
                    if (DmgItem* item = self.get(); item && item->showing) item->Kill();
                });
        });
}

void DmgItem::PrepareNumbers(const std::vector<int>& damages) {
    const engine::GameObject* canvasObject = BattleContext::overlayCanvas.get();
    const engine::Canvas* canvas = canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    const auto* model = dynamic_cast<const DmgItem*>(Vestrel::GameCore::Content::GetPrefab(ItemID::DmgItem));
    if (!canvas || !model || !model->txtValue) return;
    const engine::TextStyle style = model->txtValue->StyleAt(canvas->ScaleFactor());
    for (int dmg : damages) engine::Textures::Text(NumberUtils::ToKMB(-dmg), style);
}

void DmgItem::Kill() {
    showing = false;
    Taviron::Item::Kill();
}

void DmgItem::LateUpdate() {
    if (!showing || !rect) return;
    MainCharacter* unit = root.get();
    engine::Camera* camera = BattleContext::battleCamera.get();
    engine::GameObject* canvasObject = BattleContext::overlayCanvas.get();
    if (!unit || !camera || !canvasObject) return;
    const engine::Canvas* canvas = canvasObject->GetComponent<engine::Canvas>();
    if (!canvas) return;
    const engine::Vec2 screen = camera->WorldToScreen(unit->transform().position() + offset);
    const float scale = canvas->ScaleFactor();
    const engine::Vec2 size = canvas->size();
    const engine::Vec2 local{screen.x / scale, size.y - screen.y / scale};
    isVisible = local.x >= 0 && local.x <= size.x && local.y >= 0 && local.y <= size.y;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = local;
}
