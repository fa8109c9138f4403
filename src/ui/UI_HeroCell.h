#pragma once
// One hero of the roster's list: its picture on the card of its star count (background and frame),
// its stars, and three marks: locked (the card greyed), the one the roster shows (a bright frame),
// and something to do (a dot: the next level can be paid, or it can evolve; never past level 9).
// A tap plays "BtnSelect" and hands the hero to the roster. The cell is pooled by the roster's
// grid and bound again to any hero as the list scrolls; it reads the record each time it is bound.
#include <functional>
#include <vector>

#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GreyOut.h"
#include "engine/ui/Image.h"

class UI_HeroCell : public engine::Component {
public:
    static constexpr int kStars = 5;

    engine::Ref<engine::Button> btnSelect;
    engine::Ref<engine::Image> iconHero, bg, khung;
    engine::Ref<engine::GameObject> objLock, objViewing, objUpgrade;
    std::vector<engine::Ref<engine::GameObject>> iconStar;
    engine::Ref<engine::GreyOut> grey;
    ItemID heroID = ItemID::None;
    std::function<void(ItemID)> OnSelected;
    bool showLock = true, showUsing = true, showUpgrade = true;

    // A cell of 84 x 104 canvas units under `parent`.
    static engine::GameObject& BuildCell(engine::GameObject& parent);

    // Shows `heroID`; `showing` is the hero the roster shows now. Without a callback the cell
    // takes no taps.
    void SetData(ItemID _heroID, std::function<void(ItemID)> _OnSelected, bool _showLock, bool _showUsing,
                 bool _showUpgrade, ItemID showing);
    void Refresh();
    void ShowViewing(ItemID showing);
    bool WantsUpdate() const override { return false; }
};
