#pragma once
// The shop, from the battle screen's shop button: the video cell (ShopAdsCellView) and one cell per
// gold pack (ShopItemCellView), in a scrolling list of pooled cells, filled again at every showing.
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollGrid.h"
#include "ui/Popup.h"

class PopupShop : public Korvel::Core::Popup {
public:
    static constexpr engine::Vec2 kCellSize{440, 230};

    engine::Ref<engine::ScrollGrid> grid;

    static void BuildTemplate(engine::GameObject& root);
    void OnShow() override;
    // Item 0 is the video cell, item k the k-th pack of the table.
    static void Bind(engine::GameObject& cell, int index);
};
