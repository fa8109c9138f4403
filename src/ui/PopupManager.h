#pragma once
// The popup manager: one interface canvas for the whole process, drawn above the battle screen,
// that owns every popup. A popup is made from its template (PopupTemplate) on first open, or at
// start-up for the ids in preInstantsPopups, and reused from then on; the newest open draws on top.
//
//     PopupManager::Instance()->OpenPopup<PopupNotice>(PopupID::PopupNotice, [](PopupNotice& notice) {
//         notice.SetData("RETRY", "Video Ads not available");
//     });
//
// The opening routine runs inside OpenPopup up to its first wait: with no delay the callback and the
// popup's OnShow have run when OpenPopup returns. A delay shows the loading popup meanwhile. Opening
// the popup already on top does nothing (unless it is closing: then it opens again).
//
// The layers below reach it only through doors it fills when it is created: PopupDoor (opening
// popups and notices), BaseScene::handUICamera (every scene start hides what the last scene left
// open) and BaseScene::disableAllPopups (scene unload). The back key presses the top popup's close
// button, so it leads where that button leads, and waits while a rewarded video plays. Screens
// whose popup has no template yet (shop, cards, collection, developer panel) open a "coming soon"
// panel through the door instead.
#include <functional>
#include <type_traits>
#include <vector>

#include "core/PopupDoor.h"
#include "core/PopupID.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/Popup.h"
#include "ui/PopupTemplate.h"

namespace Korvel::Core {

class PopupManager : public Singleton<PopupManager> {
public:
    static constexpr int kSortingOrder = 20;

    std::vector<PopupTemplate> templates;
    std::vector<PopupID> preInstantsPopups;
    // Every instance, appended at each open: a popup opened again while it shows is listed again
    // (and counted twice), one opened while hidden replaces its earlier entries.
    std::vector<engine::Ref<Popup>> popups;
    engine::Ref<engine::Canvas> canvas;
    bool isInit = false;

    static inline engine::Event<PopupID, Popup*> OnShowDone;
    static inline engine::Event<PopupID> OnCloseDoneEvent;
    // Their listeners go with the session that added them.
    static inline const engine::SessionReset resets_{OnShowDone, OnCloseDoneEvent};

    // The manager's canvas as a persistent object, with the doors filled.
    static PopupManager& Create(std::vector<PopupTemplate> templates, std::vector<PopupID> preInstants = {});

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    template <class T>
    void OpenPopup(PopupID popupID, std::function<void(T&)> onOpened = {}, float delay = 0) {
        static_assert(std::is_base_of_v<Popup, T>, "popups derive from Popup");
        const Popup* top = Showing();
        if (top && top->popupID == popupID && !top->isClosing) return;
        StartCoroutine(IEOpenSyncPopup<T>(popupID, std::move(onOpened), delay));
    }
    template <class T>
    engine::Routine IEOpenSyncPopup(PopupID popupID, std::function<void(T&)> onOpened, float delay) {
        return IEOpen(popupID, Typed<T>(std::move(onOpened)), delay);
    }
    // Closes the first listed instance of the id if it is shown, handing it to the callback first.
    template <class T>
    void OnClosePopup(PopupID popupID, std::function<void(T&)> onClosing = {}) {
        Popup* popup = GetPopup(popupID);
        if (!popup || !popup->shown()) return;
        if (onClosing)
            if (T* typed = popup->gameObject().GetComponent<T>()) onClosing(*typed);
        popup->Close();
    }

    // The back key's action: presses the close button of the top-most shown popup unless it stays
    // (isPopupGameWin) or is already closing; a popup without a close button to press stays.
    void CloseCurrentPopup();
    Popup* GetPopup(PopupID popupID) const;
    // The listed instances that are shown, in list order (a popup listed twice appears twice).
    std::vector<Popup*> GetOpeningPopups() const;
    int OpeningCount() const;
    bool hasPopup() const;
    // The id of the last shown instance in the list, or None.
    PopupID showingPopup() const;
    bool IsPopupActive(PopupID popupID) const;
    bool HasTemplate(PopupID popupID) const;

    // Every scene start: the canvas follows the scene, and what the last scene left open is hidden.
    void OnSetupCamera(engine::Camera* camera);
    // Hides every shown popup at once: no close events, sound or change of state.
    void DisableAllPopup();
    // A popup has been hidden.
    void OnCloseDone(PopupID popupID);

private:
    template <class T>
    static std::function<void(Popup&)> Typed(std::function<void(T&)> onOpened) {
        if (!onOpened) return {};
        return [onOpened = std::move(onOpened)](Popup& popup) {
            if (T* typed = popup.gameObject().GetComponent<T>())
                onOpened(*typed);
            else  // a template of another class: its content cannot be filled
                TemplateMismatch(popup.popupID);
        };
    }
    static void TemplateMismatch(PopupID popupID);
    // The door's requests, one for each popup that takes data (the visit fails to compile
    // without one).
    void OpenRequest(const PlainPopup& plain);
    void OpenRequest(const SpinRequest& spin);
    void OpenRequest(const NewCharacterRequest& hero);
    void OpenRequest(const InAppBuyUnitRequest& pack);
    engine::Routine IEOpen(PopupID popupID, std::function<void(Popup&)> onOpened, float delay);
    // A fresh instance from the template, hidden, stretched over the manager; none without a template.
    Popup* Instantiate(PopupID popupID);
    // Appends an opened instance to popups.
    void List(Popup* popup);
    // The last shown instance in the list, or none.
    Popup* Showing() const;
    void FitCanvas();
    void FillDoors();
};

}  // namespace Korvel::Core
