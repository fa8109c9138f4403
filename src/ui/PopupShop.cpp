/*
 * Lays the shop out as a scrolling grid in which item 0 is the video offer and the rest are gold
 * packs. BuildTemplate gives the grid its two functions, MakeCell to create a cell with both views
 * and Bind to fill it for an index. OnShow then sets the item count, so both functions must be in
 * place before the first showing.
 */
#include "ui/PopupShop.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "profile/UserShopData.h"
#include "ui/PopupFrame.h"
#include "ui/ShopAdsCellView.h"
#include "ui/ShopItemCellView.h"

using engine::GameObject;

namespace {
// A cell that can show either kind: the list binds any cell to any item.
GameObject& MakeCell(GameObject& grid) {
    GameObject& cell = PopupFrame::Cell(grid, "ShopCell", PopupShop::kCellSize);
    GameObject& video = engine::UiFactory::CreateStretched("adsShopCellView", cell);
    ShopAdsCellView::Build(video);
    GameObject& pack = engine::UiFactory::CreateStretched("itemShopCellView", cell);
    ShopItemCellView::Build(pack);
    return cell;
}
}  // namespace

void PopupShop::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupShop>();
    popup.popupID = PopupID::PopupShop;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {500, 790}, "shop.title");
    GameObject& view =
        engine::UiFactory::CreateElement("ShopGrid", *frame.body, {0.5f, 0.5f}, {0, -12}, {460, 660});
    view.AddComponent<engine::RectMask>();
    view.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};  // catches presses between cells
    auto& grid = view.AddComponent<engine::ScrollGrid>();
    grid.padding = 8;
    grid.cellSize = kCellSize;
    grid.spacing = {0, 12};
    grid.makeCell = MakeCell;
    grid.bindCell = Bind;
    popup.grid = &grid;
}

void PopupShop::Bind(GameObject& cell, int index) {
    // The true is needed because one of the two views was hidden by the previous binding and must
    // still be found.
    auto* video = cell.GetComponentInChildren<ShopAdsCellView>(true);
    auto* pack = cell.GetComponentInChildren<ShopItemCellView>(true);
    if (!video || !pack) return;
    // Both views are switched at each binding, since a reused cell may have shown the other kind.
    video->gameObject().SetActive(index == 0);
    pack->gameObject().SetActive(index > 0);
    // Pack indexes are one behind item indexes because of the video cell: item 3 shows packs[2].
    const auto packs = UserShopData::listShopItems();
    if (index == 0)
        video->SetUp();
    else if (index - 1 < static_cast<int>(packs.size()))
        pack->SetData(packs[index - 1].id);
}

void PopupShop::OnShow() {
    Popup::OnShow();
    // The extra one is the video cell: four packs make five items, 0 to 4.
    if (engine::ScrollGrid* list = grid.get())
        list->SetCount(1 + static_cast<int>(UserShopData::listShopItems().size()));
}
