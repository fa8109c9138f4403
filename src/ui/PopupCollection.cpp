/*
 * Lays out a row per entry of the collection table and pays a row's gold when it is claimed.
 * BuildTemplate gives a row its id and parts; ShowRow fills them from the CollectionManager's
 * record, on every show and again after a claim, so the row itself stores no progress. A press
 * passes the id to Claim, which pays only once the manager has accepted the claim.
 */
#include "ui/PopupCollection.h"

#include <algorithm>
#include <string>

#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/Strings.h"
#include "profile/CollectionManager.h"
#include "ui/FxClaimItem.h"
#include "ui/HeroStats.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPanel{500, 770};
// Rows stand 82 apart: 287, 205, 123 and so on downwards.
constexpr float kRowHeight = 78, kRowGap = 4, kFirstRowY = 287;
// An unowned unit shows as a silhouette.
constexpr engine::Color kOwned = engine::Color::White();
constexpr engine::Color kSilhouette = engine::Color(0.1f, 0.08f, 0.12f, 0.85f);
}  // namespace

void PopupCollection::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupCollection>();
    popup.popupID = PopupID::PopupCollection;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, kPanel, "collection.title");
    GameObject& body = *frame.body;
    const std::string coin = RewardLayout::SpriteOf(ItemID::Gold);
    float y = kFirstRowY;
    // A new table entry gets its row with no change here, but the list does not scroll, so the
    // rows must fit the panel's height.
    for (const CollectionEntry& entry : CollectionData::Table()) {
        GameObject& cell = PopupFrame::Cell(body, "collectionCellView", {kPanel.x - 60, kRowHeight});
        cell.GetComponent<engine::RectTransform>()->anchoredPosition = {0, y};
        y -= kRowHeight + kRowGap;
        Row row;
        row.id = entry.id;
        row.icon = &PopupFrame::Picture(cell, {0, 0.5f}, {44, 0}, {68, 68}, "");
        row.txtName = &PopupFrame::Label(cell, {0, 0.5f}, {150, 14}, {140, 36}, "", 24);
        row.iconGold = &PopupFrame::Picture(cell, {0, 0.5f}, {98, -18}, {28, 28}, coin);
        row.txtReward = &PopupFrame::Label(cell, {0, 0.5f}, {168, -18}, {110, 32}, "", 24);
        row.btnClaim = &PopupFrame::WideButton(cell, {1, 0.5f}, {-74, 0}, "collection.claim",
                                               PopupFrame::kGreen, {130, 62});
        // Shares the claim button's place; ShowRow shows one or the other.
        engine::Text& claimed = PopupFrame::Label(cell, {1, 0.5f}, {-74, 0}, {130, 40}, "", 24);
        claimed.SetKey("collection.claimed");
        row.unlockObject = &claimed.gameObject();
        popup.rows.push_back(std::move(row));
    }
}

void PopupCollection::OnShow() {
    Popup::OnShow();
    for (Row& row : rows) ShowRow(row);
}

void PopupCollection::ShowRow(Row& row) {
    CollectionManager* collection =
        CollectionManager::HasInstance() ? CollectionManager::Instance() : nullptr;
    // With no manager or no record the unit counts as neither owned nor claimed, which gives a
    // silhouette and a grey button.
    const UserCollection* record = collection ? collection->GetUserCollection(row.id) : nullptr;
    const bool claimed = record && record->isClaimed;
    const bool owned = record && record->Unlocked();
    if (engine::Image* icon = row.icon.get()) {
        icon->picture = RewardLayout::SpriteOf(row.id);  // the unit in the theme's look
        icon->color = owned ? kOwned : kSilhouette;
    }
    HeroStats::ShowName(row.txtName, row.id);
    if (engine::Text* reward = row.txtReward.get())
        reward->text = NumberUtils::ToKMB(CollectionData::Reward(row.id));
    if (engine::Image* coin = row.iconGold.get()) coin->gameObject().SetActive(!claimed);
    if (engine::Text* reward = row.txtReward.get()) reward->gameObject().SetActive(!claimed);
    if (GameObject* mark = row.unlockObject.get()) mark->SetActive(claimed);
    if (engine::Button* claim = row.btnClaim.get()) {
        claim->gameObject().SetActive(!claimed);
        // Set before the face is chosen below, which reads it back.
        claim->interactable = owned && !claimed;
        // A reward not yet earned greys its button out rather than offering a press that pays nothing.
        if (engine::Image* face = claim->gameObject().GetComponent<engine::Image>())
            face->picture = claim->interactable ? PopupFrame::kGreen : PopupFrame::kGrey;
        // ShowRow runs many times on the same button; without the clear the handlers would add up.
        // The new one keeps the id, not the row.
        claim->onClick.Clear();
        engine::Ref<PopupCollection> self(this);
        claim->onClick.Add([self, id = row.id] {
            SoundManager::Play("BtnClick");
            if (PopupCollection* popup = self.get()) popup->Claim(id);
        });
    }
}

// Does nothing while the popup is closing, for an id without a row, or when the manager is absent
// or refuses the claim. SetClaimedCollection stands last in the test, so a claim is not recorded
// for an id that has no row to pay from.
void PopupCollection::Claim(ItemID id) {
    if (isClosing) return;
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.id == id; });
    if (row == rows.end() || !CollectionManager::HasInstance() ||
        !CollectionManager::Instance()->SetClaimedCollection(id))
        return;
    const engine::RectTransform* from =
        row->iconGold.get() ? row->iconGold->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Taken before ShowRow, which hides the row's coin once the claim is recorded. Without a coin
    // picture the gold starts at the counter itself.
    const Vec2 start = from ? FxClaimItem::ScreenPoint(*from) : FxClaimItem::GoldCounterPoint();
    ShowRow(*row);
    FxClaimItem::Instance()->PayGold(CollectionData::Reward(id), kInstalments, start, {});
}
