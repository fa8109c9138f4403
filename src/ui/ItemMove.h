#pragma once
// One flying icon of the reward flight: a picture of the item being paid (a coin for gold) that
// FxClaimItem places by screen point while it flies. FxClaimItem keeps the icons it has made and
// hands them out again, so a flight allocates no objects once the first has flown.
#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ItemMove : public engine::Component {
public:
    static constexpr float kSize = 54;  // canvas units, a little above the gold counter's coin

    engine::Ref<engine::Image> icon;

    // Builds an icon under `parent` (the flight's canvas), hidden.
    static ItemMove& Create(engine::GameObject& parent);

    // The item's picture from the sprite table.
    void SetData(ItemID itemID);
    // Centres the icon on a screen point (pixels, y down) of a canvas scaled by `canvasScale`, at
    // `scale` times its size.
    void Place(engine::Vec2 screen, float canvasScale, float scale);
    bool WantsUpdate() const override { return false; }

private:
    ItemID shown_ = ItemID::None;
};
