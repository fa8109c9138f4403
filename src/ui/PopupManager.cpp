#include "ui/PopupManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/BaseScene.h"
#include "battle/DontDestroy.h"
#include "core/GameEvent.h"
#include "core/PopupDoor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "profile/PaidStore.h"
#include "profile/VideoAds.h"
#include "ui/PopupComingSoon.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSpin.h"

namespace Korvel::Core {

namespace {
constexpr float kRefWidth = 540, kRefHeight = 960;

PopupManager* Live() { return PopupManager::HasInstance() ? PopupManager::Instance() : nullptr; }

// A screen a build has no popup for (the developer panel in a player's build): its button says so.
bool ArrivesLater(PopupID id) { return id == PopupID::PopupCheat; }
}  // namespace

PopupManager& PopupManager::Create(std::vector<PopupTemplate> templates, std::vector<PopupID> preInstants) {
    engine::GameObject& root = engine::UiFactory::CreateCanvas("PopupManager", kSortingOrder);
    root.AddComponent<DontDestroy>();
    auto& manager = root.AddComponent<PopupManager>();
    manager.templates = std::move(templates);
    manager.preInstantsPopups = std::move(preInstants);
    return manager;
}

void PopupManager::Awake() {
    canvas = gameObject().GetComponent<engine::Canvas>();
    FitCanvas();
    FillDoors();
}

void PopupManager::FillDoors() {
    // The doors find the manager each time: a request after it is gone logs as before it existed.
    PopupDoor::open = [](const PopupRequest& request) {
        PopupManager* manager = Live();
        if (!manager) {
            engine::Log::Info("No popup manager: " + std::string(ToString(PopupDoor::IdOf(request))) +
                              " not opened");
            return;
        }
        std::visit([manager](const auto& r) { manager->OpenRequest(r); }, request);
    };
    PopupDoor::notice = [](std::string_view title, std::string_view content) {
        PopupManager* manager = Live();
        if (!manager) return engine::Log::Warning(std::string(title) + ": " + std::string(content));
        manager->OpenPopup<PopupNotice>(PopupID::PopupNotice,
                                        [title = std::string(title), content = std::string(content)](
                                            PopupNotice& notice) { notice.SetData(title, content); });
    };
    BaseScene::handUICamera.RemoveOwner(this);
    BaseScene::handUICamera.Add(
        [](engine::Camera* camera) {
            if (PopupManager* manager = Live()) manager->OnSetupCamera(camera);
        },
        this);
    BaseScene::disableAllPopups = [] {
        if (PopupManager* manager = Live()) manager->DisableAllPopup();
    };
}

void PopupManager::OpenRequest(const PlainPopup& plain) {
    const PopupID id = plain.id;
    if (HasTemplate(id))
        OpenPopup<Popup>(id);
    else if (ArrivesLater(id))
        OpenPopup<PopupComingSoon>(PopupID::PopupComingSoon,
                                   [id](PopupComingSoon& soon) { soon.SetData(id); });
    else
        engine::Log::Error("No popup template for " + std::string(ToString(id)));
}

void PopupManager::OpenRequest(const SpinRequest& spin) {
    OpenPopup<PopupSpin>(spin.id, [spin](PopupSpin& popup) { popup.SetData(spin.isWin, spin.reward); });
}

void PopupManager::OpenRequest(const NewCharacterRequest& hero) {
    OpenPopup<PopupNewCharacter>(hero.id, [hero](PopupNewCharacter& popup) { popup.SetData(hero.hero); });
}

void PopupManager::OpenRequest(const InAppBuyUnitRequest& pack) {
    OpenPopup<PopupInAppBuyUnit>(pack.id, [pack](PopupInAppBuyUnit& popup) { popup.SetData(pack.unit); });
}

void PopupManager::OnDestroy() {
    // The next manager (tests make several) fills them again.
    if (Live() && Live() != this) return;
    PopupDoor::open = nullptr;
    PopupDoor::notice = nullptr;
    BaseScene::handUICamera.RemoveOwner(this);
    BaseScene::disableAllPopups = nullptr;
}

void PopupManager::Start() {
    for (PopupID id : preInstantsPopups)
        if (Popup* popup = Instantiate(id)) popups.emplace_back(popup);
    isInit = true;
}

void PopupManager::LateUpdate() {
    FitCanvas();
    // A rewarded video on screen takes the key itself: the popup it pays for stays to be paid.
    if (isInit && engine::Input::BackPressed() && hasPopup() && !VideoAds::Waiting() && !PaidStore::Waiting())
        CloseCurrentPopup();
}

void PopupManager::FitCanvas() {
    // The whole reference panel stays on screen and unstretched, whichever side is tighter.
    if (engine::Canvas* c = canvas.get()) {
        const float w = static_cast<float>(engine::Screen::width()) / kRefWidth;
        const float h = static_cast<float>(engine::Screen::height()) / kRefHeight;
        c->matchWidthOrHeight = w < h ? 0.f : 1.f;
    }
}

bool PopupManager::HasTemplate(PopupID popupID) const {
    return std::any_of(templates.begin(), templates.end(), [popupID](const PopupTemplate& t) {
        return t.popupID == popupID && !t.item.IsMissing();
    });
}

Popup* PopupManager::Instantiate(PopupID popupID) {
    const auto entry = std::find_if(templates.begin(), templates.end(), [popupID](const PopupTemplate& t) {
        return t.popupID == popupID && !t.item.IsMissing();
    });
    if (entry == templates.end()) {
        engine::Log::Error("No popup template for " + std::string(ToString(popupID)));
        return nullptr;
    }
    engine::GameObject& object = engine::UiFactory::CreateStretched(entry->item.name, gameObject());
    object.SetActive(false);  // built hidden: a popup shows only through OnShow
    entry->item.build(object);
    object.transform().localPosition = {};
    object.transform().localRotation = 0;
    object.transform().localScale = engine::Vec3::One();
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->Stretch();
    if (!object.GetComponent<engine::InputBlock>()) object.AddComponent<engine::InputBlock>();
    Popup* popup = object.GetComponent<Popup>();
    if (!popup) {
        engine::Log::Error("Popup template " + entry->item.name + " has no popup on its root");
        engine::GameObject::Destroy(&object);
        return nullptr;
    }
    popup->popupID = popupID;
    return popup;
}

engine::Routine PopupManager::IEOpen(PopupID popupID, std::function<void(Popup&)> onOpened, float delay) {
    engine::Ref<PopupManager> self(this);
    Popup* found = GetPopup(popupID);
    if (!found) found = Instantiate(popupID);
    if (!found) co_return;
    engine::Ref<Popup> popup(found);

    // Shared with the popup's onOpen listener: whether this request's loading popup still shows.
    auto loading = std::make_shared<bool>(false);
    if (delay > 0) {
        *loading = true;
        OpenPopup<Popup>(PopupID::PopupLoading);
        co_await engine::Wait::Seconds(delay);
        if (!self.get() || !popup.get()) co_return;
    }
    List(popup.get());
    if (popup->shown() && *loading) {
        if (Popup* spinner = GetPopup(PopupID::PopupLoading)) spinner->Close();
        *loading = false;
    }
    if (onOpened) onOpened(*popup.get());
    popup->onOpen.Add([self, loading] {
        if (!*loading) return;
        *loading = false;
        if (PopupManager* manager = self.get()) manager->OnClosePopup<Popup>(PopupID::PopupLoading);
    });
    popup->gameObject().SetAsLastSibling();
    popup->OnShow();
    GameEvent::OnPopupChanged.Invoke(OpeningCount());

    if (engine::Animator* animator = popup->animator.get(); animator && animator->current())
        co_await engine::Wait::RealSeconds(animator->CurrentClipLength());
    if (!popup.get()) co_return;
    popup->OnShowDone();
    OnShowDone.Invoke(popupID, popup.get());
}

void PopupManager::List(Popup* popup) {
    // A hidden instance's earlier entries count for nothing any more (only shown entries are counted
    // and ordered), so they go: the list stays as long as the popups ever made plus the reopenings
    // of popups still shown, instead of growing by one at every open of a long session.
    if (!popup->shown())
        std::erase_if(popups, [popup](const engine::Ref<Popup>& ref) { return ref.get() == popup; });
    std::erase_if(popups, [](const engine::Ref<Popup>& ref) { return !ref.get(); });
    popups.emplace_back(popup);
}

void PopupManager::CloseCurrentPopup() {
    const auto& children = gameObject().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Popup* popup = (*it)->GetComponent<Popup>();
        if (!popup || !popup->shown()) continue;
        if (popup->isPopupGameWin || popup->isClosing) return;
        // Where its close button leads (a decline, a close with its follow-up), or nowhere.
        if (popup->PressCloseButton() && popup->isClosing) StartCoroutine(popup->IEClose());
        return;
    }
}

Popup* PopupManager::GetPopup(PopupID popupID) const {
    for (const auto& ref : popups)
        if (Popup* popup = ref.get(); popup && popup->popupID == popupID) return popup;
    // Made but not yet listed (a delayed open still waiting).
    for (const auto& child : gameObject().children())
        if (Popup* popup = child->GetComponent<Popup>(); popup && popup->popupID == popupID) return popup;
    return nullptr;
}

std::vector<Popup*> PopupManager::GetOpeningPopups() const {
    std::vector<Popup*> out;
    for (const auto& ref : popups)
        if (Popup* popup = ref.get(); popup && popup->shown()) out.push_back(popup);
    return out;
}

int PopupManager::OpeningCount() const {
    return static_cast<int>(std::count_if(popups.begin(), popups.end(), [](const engine::Ref<Popup>& ref) {
        const Popup* popup = ref.get();
        return popup && popup->shown();
    }));
}

bool PopupManager::hasPopup() const { return Showing() != nullptr; }

Popup* PopupManager::Showing() const {
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (Popup* popup = it->get(); popup && popup->shown()) return popup;
    return nullptr;
}

PopupID PopupManager::showingPopup() const {
    const Popup* popup = Showing();
    return popup ? popup->popupID : PopupID::None;
}

bool PopupManager::IsPopupActive(PopupID popupID) const {
    return std::any_of(popups.begin(), popups.end(), [popupID](const engine::Ref<Popup>& ref) {
        const Popup* popup = ref.get();
        return popup && popup->popupID == popupID && popup->shown();
    });
}

void PopupManager::OnSetupCamera(engine::Camera*) {
    // A screen-space canvas: it follows no camera, only the order it draws in.
    if (engine::Canvas* c = canvas.get()) c->sortingOrder = kSortingOrder;
    FitCanvas();
    DisableAllPopup();
}

void PopupManager::DisableAllPopup() {
    for (const auto& child : gameObject().children())
        if (Popup* popup = child->GetComponent<Popup>(); popup && popup->shown()) child->SetActive(false);
}

void PopupManager::TemplateMismatch(PopupID popupID) {
    engine::Log::Error("Popup template " + std::string(ToString(popupID)) +
                       " is not the popup its opener fills: shown without its content");
}

void PopupManager::OnCloseDone(PopupID popupID) {
    OnCloseDoneEvent.Invoke(popupID);
    GameEvent::OnPopupChanged.Invoke(OpeningCount());
}

}  // namespace Korvel::Core
