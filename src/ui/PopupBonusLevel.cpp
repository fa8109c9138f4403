#include "ui/PopupBonusLevel.h"

#include "battle/GameManager.h"
#include "battle/GridCreator.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/ItemType.h"
#include "data/SpriteManager.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "ui/UiBurst.h"

using engine::GameObject;
using engine::Vec2;

void PopupBonusLevel::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupBonusLevel>();
    popup.popupID = PopupID::PopupBonusLevel;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {470, 560}, "bonus_level.title");
    GameObject& body = *frame.body;
    for (const Vec2 at : {Vec2{-150, 190}, Vec2{150, 190}, Vec2{0, 120}})
        popup.listPos.emplace_back(
            &engine::UiFactory::CreateElement("listPos", body, {0.5f, 0.5f}, at, {0, 0}));
    GameObject& rays =
        PopupFrame::Picture(body, {0.5f, 0.5f}, {0, 60}, {420, 420}, RewardLayout::kWarmRays).gameObject();
    RewardLayout::Turn(rays, 24);
    PopupFrame::Picture(body, {0.5f, 0.5f}, {0, 52}, {330, 258}, "art/ui/rewards/bonus_gate.svg");

    engine::Button& play = PopupFrame::WideButton(body, {0.5f, 0.5f}, {0, -178}, "bonus_level.play",
                                                  PopupFrame::kGreen, {280, 100});
    popup.btnPlay = &play;
    popup.ads =
        &PopupFrame::Picture(play.gameObject(), {0, 0.5f}, {60, 5}, {50, 50},
                             std::string(SpriteManager::Instance().GetSprite(ItemID::Ads, 0).value_or("")))
             .gameObject();
}

bool PopupBonusLevel::IsFree(std::int32_t playingLevel) {
    const auto& entries = GridCreator::Instance().levelBonusDatas;
    return !entries.empty() && entries.front().level == playingLevel;
}

void PopupBonusLevel::OnShow() {
    Popup::OnShow();
    isContinue = true;
    leaving_ = false;
    engine::Ref<PopupBonusLevel> self(this);
    if (engine::Button* close = btnClose.get()) {
        close->gameObject().SetActive(false);
        close->onClick.Clear();
        close->onClick.Add([self] {
            SoundManager::Play("BtnClick");
            if (PopupBonusLevel* popup = self.get()) popup->Decline();
        });
    }
    StartCoroutine(ShowClose());
    const bool free = IsFree(User::Instance()[ItemID::PlayingLevel]);
    if (GameObject* mark = ads.get()) mark->SetActive(!free);
    if (engine::Button* play = btnPlay.get()) {
        play->interactable = true;
        play->onClick.Clear();
        play->onClick.Add([self, free] {
            SoundManager::Play("BtnClick");
            PopupBonusLevel* popup = self.get();
            if (!popup) return;
            free ? popup->Play() : popup->OnPlay();
        });
    }
    StartCoroutine(Fireworks());
}

engine::Routine PopupBonusLevel::ShowClose() {
    engine::Ref<PopupBonusLevel> self(this);
    co_await engine::Wait::Seconds(kCloseDelay);
    if (PopupBonusLevel* popup = self.get())
        if (engine::Button* close = popup->btnClose.get()) close->gameObject().SetActive(true);
}

engine::Routine PopupBonusLevel::Fireworks() {
    engine::Ref<PopupBonusLevel> self(this);
    const std::vector<ItemID>& fireworks = ItemType::listFxFireWorks();
    while (true) {
        co_await engine::Wait::Seconds(kFireworkGap);
        PopupBonusLevel* popup = self.get();
        if (!popup || !popup->isContinue || popup->listPos.empty() || fireworks.empty()) co_return;
        const ItemID fx =
            fireworks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fireworks.size())))];
        const auto at =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(popup->listPos.size())));
        if (GameObject* anchor = popup->listPos[at].get()) UiBurst::Spawn(*anchor, fx);
    }
}

void PopupBonusLevel::OnPlay() {
    engine::Button* play = btnPlay.get();
    if (leaving_ || isClosing || (play && !play->interactable)) return;  // one video per offer
    if (play) play->interactable = false;
    engine::Ref<PopupBonusLevel> self(this);
    // The bonus level has no placement of its own.
    VideoAds::ShowVideoReward(
        AdLocation::UnlockSkill,
        [self] {
            if (PopupBonusLevel* popup = self.get(); popup && popup->shown()) popup->Play();
        },
        [self] {
            PopupDoor::NoticeOf(RewardLayout::kVideoNoticeTitle, RewardLayout::kVideoNoticeText);
            if (PopupBonusLevel* popup = self.get())
                if (engine::Button* retry = popup->btnPlay.get()) retry->interactable = true;
        });
}

void PopupBonusLevel::Play() { Leave(true); }
void PopupBonusLevel::Decline() { Leave(false); }

void PopupBonusLevel::Leave(bool playBonus) {
    if (leaving_) return;  // one scene load per showing
    leaving_ = true;
    GameManager::isPlayLevelBonus = playBonus;
    isContinue = false;
    engine::SceneManager::LoadScene("GameScene");
    Close();
}
