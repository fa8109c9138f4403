#pragma once
// The base of every modal screen. A popup lives under the popup manager (PopupManager), which makes
// it from its template on first use, shows it with OnShow and reuses it afterwards; closing only
// hides it, so each popup fills its content in OnShow or in the opener's callback.
//
// Showing holds the board at GameState::Popup and, in the battle scene, stops the game clock when
// the popup asks for it (isPause); every Close sets the board back to Prepare, even while other
// popups stay open. A popup with an animator plays "Open" as it shows and "Close" as it closes,
// and is hidden 0.5 s of real time after the close began; without one it is hidden at once. When
// the last popup is hidden in the battle scene the clock runs again.
//
// Once a popup begins to close, none of its buttons acts (its root's CanvasGroup is made not
// interactable; showing it again makes it live): a tap during the close animation buys, plays or
// closes nothing more.
//
// The back key presses the close button (PressCloseButton), so it leads where the button leads;
// on a popup whose close button is not there to press (none, hidden, or dead) it does nothing.
//
// Listeners added to onOpen, onClose and onCloseDone last for one showing: hiding the popup (by
// any means) removes them and stops its routines.
#include <string>

#include "core/PopupID.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvel::Core {

class Popup : public engine::Component {
public:
    static constexpr float kCloseSeconds = 0.5f;      // the close animation, real time
    static constexpr float kBackCloseSeconds = 0.1f;  // the back key's second close
    static constexpr float kLongScreenScale = 0.9f;

    PopupID popupID = PopupID::None;
    bool isPause = false;
    std::string openSound = "Popup";
    engine::Event<> onOpen;
    engine::Event<> onClose;      // before it is hidden
    engine::Event<> onCloseDone;  // after it is hidden
    engine::Ref<engine::Animator> animator;
    bool isPopupGameWin = false;  // the back key leaves it open
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::RectTransform> rootObj;  // the panel; smaller on long screens
    bool isClosing = false;

    void Awake() override { FetchAnimator(); }
    void Start() override { FetchAnimator(); }
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    // Called only by the manager's opening routine; overrides run the base first.
    virtual void OnShow();
    virtual void OnShowDone() {}
    virtual void Close();
    engine::Routine IEClose();
    virtual engine::Routine DestroyPopup();
    void _DestroyPopup();
    // Plays "Close" and nothing else.
    void Hide();

    // The back key's press of the close button: clicks it when it shows and can be pressed now,
    // and answers whether it did.
    bool PressCloseButton();

    bool shown() const;

private:
    void FetchAnimator();
    // The group on the popup's root that keeps its buttons live while it shows and not closing.
    engine::CanvasGroup& Controls();

    engine::RoutineHandle destroying_;
    engine::Ref<engine::CanvasGroup> controls_;
};

}  // namespace Korvel::Core
