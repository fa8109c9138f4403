#include "ui/Popup.h"

#include <exception>

#include "battle/BaseScene.h"
#include "battle/GameManager.h"
#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "profile/VideoAds.h"
#include "ui/PopupManager.h"

namespace Korvel::Core {

namespace {
bool InBattleScene() { return BaseScene::currentSceneName == SceneName::GameScene; }

void SetBoardState(GameState state) {
    if (GameManager* board = GameManager::Instance()) board->SetState(state);
}
}  // namespace

void Popup::FetchAnimator() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
}

bool Popup::shown() const { return gameObject().activeInHierarchy(); }

engine::CanvasGroup& Popup::Controls() {
    if (!controls_) {
        auto* group = gameObject().GetComponent<engine::CanvasGroup>();
        controls_ = group ? group : &gameObject().AddComponent<engine::CanvasGroup>();
    }
    return *controls_.get();
}

bool Popup::PressCloseButton() {
    engine::Button* close = btnClose.get();
    if (!close || !close->gameObject().activeInHierarchy() || !close->IsInteractable()) return false;
    close->Click();
    return true;
}

void Popup::OnShow() {
    FetchAnimator();
    // Behind a full-screen ad the clock stays stopped; the ad's close sets it for the popups shown.
    if (InBattleScene() && !VideoAds::PausedForAd()) engine::Time::timeScale = isPause ? 0.f : 1.f;
    // A close still under way would hide the popup that is being shown again.
    if (destroying_) {
        StopCoroutine(destroying_);
        destroying_ = {};
    }
    gameObject().SetActive(true);
    isClosing = false;
    Controls().interactable = true;
    onOpen.Invoke();
    if (engine::Animator* a = animator.get()) a->Play("Open");
    if (engine::Button* close = btnClose.get()) {
        close->onClick.Clear();
        engine::Ref<Popup> self(this);
        close->onClick.Add([self] {
            SoundManager::Play("BtnClick");
            if (Popup* popup = self.get()) popup->Close();
        });
    }
    if (engine::RectTransform* root = rootObj.get(); root && GameManager::IsLongScene())
        root->transform().localScale = {kLongScreenScale, kLongScreenScale, kLongScreenScale};
    if (!openSound.empty()) SoundManager::Play(openSound);
    SetBoardState(GameState::Popup);
}

void Popup::Close() {
    SetBoardState(GameState::Prepare);
    // A hidden popup has nothing to close: no events for a showing that is not there.
    if (isClosing || !shown()) return;
    isClosing = true;
    Controls().interactable = false;
    try {
        if (engine::Animator* a = animator.get(); a && a->Play("Close"))
            destroying_ = StartCoroutine(DestroyPopup());
        else
            _DestroyPopup();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ToString(popupID)) + " close: " + e.what());
    }
}

engine::Routine Popup::IEClose() {
    engine::Ref<Popup> self(this);
    co_await engine::Wait::RealSeconds(kBackCloseSeconds);
    // Only a close still under way: a popup hidden by then (a scene load) leaves the next board alone.
    if (Popup* popup = self.get(); popup && popup->shown()) popup->Close();
}

engine::Routine Popup::DestroyPopup() {
    engine::Ref<Popup> self(this);
    co_await engine::Wait::RealSeconds(kCloseSeconds);
    if (Popup* popup = self.get()) {
        popup->destroying_ = {};
        popup->_DestroyPopup();
    }
}

void Popup::_DestroyPopup() {
    onClose.Invoke();
    // Hiding removes this showing's listeners, so the ones waiting for the end are taken first.
    engine::Event<> done = std::move(onCloseDone);
    onCloseDone.Clear();
    gameObject().SetActive(false);
    done.Invoke();
    if (PopupManager* manager = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr)
        manager->OnCloseDone(popupID);
    const bool anyShown = PopupManager::HasInstance() && PopupManager::Instance()->hasPopup();
    if (InBattleScene() && !anyShown && !VideoAds::PausedForAd()) engine::Time::timeScale = 1;
}

void Popup::Hide() {
    if (engine::Animator* a = animator.get()) a->Play("Close");
}

void Popup::OnDisable() {
    // The engine stops this popup's routines as it is hidden.
    destroying_ = {};
    onOpen.Clear();
    onClose.Clear();
    onCloseDone.Clear();
}

}  // namespace Korvel::Core
