#include "ui/ItemMove.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiFactory.h"
#include "ui/RewardLayout.h"

ItemMove& ItemMove::Create(engine::GameObject& parent) {
    engine::GameObject& go =
        engine::UiFactory::CreateElement("ItemMove", parent, {0, 0}, {0, 0}, {kSize, kSize});
    auto& image = go.AddComponent<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.rasterAtRestScale = true;  // it swells as it flies
    auto& move = go.AddComponent<ItemMove>();
    move.icon = &image;
    go.SetActive(false);
    return move;
}

void ItemMove::SetData(ItemID itemID) {
    // The same item as the last flight keeps its picture (and its rasterised copy).
    if (itemID == shown_) return;
    shown_ = itemID;
    if (engine::Image* image = icon.get()) image->picture = RewardLayout::SpriteOf(itemID);
}

void ItemMove::Place(engine::Vec2 screen, float canvasScale, float scale) {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect || canvasScale <= 0) return;
    // The canvas counts up from its lower-left corner; the screen counts down from the top.
    rect->anchoredPosition = {screen.x / canvasScale,
                              (static_cast<float>(engine::Screen::height()) - screen.y) / canvasScale};
    transform().localScale = {scale, scale, 1};
}
