#pragma once
// The collection, opened by the battle screen's collection button: one row per collectible tier,
// with the unit's picture (a dark silhouette until its hero is owned), its name, its gold, and a
// claim button that is live only while the hero is owned and the gold unpaid. A claim is recorded
// (CollectionManager, saved) before any coin flies, then the gold flies from the row's coin to the
// gold counter in five payments through the profile (FxClaimItem::PayGold).
#include <vector>

#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupCollection : public Korvel::Core::Popup {
public:
    static constexpr int kInstalments = 5;

    struct Row {
        ItemID id = ItemID::None;
        engine::Ref<engine::Image> icon, iconGold;
        engine::Ref<engine::Text> txtName, txtReward;
        engine::Ref<engine::Button> btnClaim;
        engine::Ref<engine::GameObject> unlockObject;  // the claimed mark
    };
    std::vector<Row> rows;

    static void BuildTemplate(engine::GameObject& root);

    void OnShow() override;
    // Pays the row's tier when it is ready to claim; does nothing otherwise.
    void Claim(ItemID id);

private:
    void ShowRow(Row& row);
};
