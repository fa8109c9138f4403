#include "ui/PopupConQua.h"

#include <string>

#include "battle/GameScene.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"

using engine::GameObject;

namespace {
template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* t = ref.get()) t->gameObject().SetActive(shown);
}
}  // namespace

void PopupConQua::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupConQua>();
    popup.popupID = PopupID::PopupConQua;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {460, 540}, "chest.title");
    GameObject& body = *frame.body;
    GameObject& rays =
        PopupFrame::Picture(body, {0.5f, 0.5f}, {0, 60}, {400, 400}, RewardLayout::kWarmRays).gameObject();
    RewardLayout::Turn(rays, 24);
    PopupFrame::Picture(body, {0.5f, 0.5f}, {0, 50}, {250, 238}, "art/ui/chest_open.svg");
    const RewardLayout::GoldButton claim = RewardLayout::VideoGoldButton(body, {0, -170}, {320, 100});
    popup.btnClaim = claim.button;
    popup.goldTxt = claim.amount;
    popup.iconGold = claim.coin;
}

void PopupConQua::OnShow() {
    Popup::OnShow();
    isCalim = false;
    GameScene* screen = GameScene::main();
    if (screen)
        if (GameObject* overlay = screen->sceneOverlayCanvas.get()) overlay->SetActive(false);
    gold = screen ? screen->quaGold : 0;
    randomIndex = screen ? screen->randomReward : 1;
    if (engine::Text* label = goldTxt.get()) label->text = "+ " + std::to_string(gold);
    if (engine::Button* claim = btnClaim.get()) {
        claim->interactable = true;
        claim->onClick.Clear();
        engine::Ref<PopupConQua> self(this);
        claim->onClick.Add([self] {
            if (PopupConQua* popup = self.get()) popup->OnClaim();
        });
    }
}

void PopupConQua::OnClaim() {
    RewardLayout::PayGoldForVideo(*this, AdLocation::ConQua, &PopupConQua::isCalim, &PopupConQua::btnClaim,
                                  [](const PopupConQua& popup) {
                                      return RewardLayout::Payment{popup.gold, popup.randomIndex};
                                  });
}

void PopupConQua::Close() {
    Popup::Close();
    GameScene* screen = GameScene::main();
    if (!screen) return;
    if (GameObject* overlay = screen->sceneOverlayCanvas.get()) overlay->SetActive(screen->isPlaying);
    if (!isCalim) return;
    SetShown(screen->conQuaLeft, false);
    SetShown(screen->conQuaRight, false);
    SetShown(screen->quaBox, false);
}
