/*
 * Builds the store's sheet once, hidden, and then moves it between choosing, paying and outcome by
 * switching its labels and buttons on and off. The owner drives it through ShowOffer, ShowPaying,
 * ShowOutcome and Hide; a press only calls the owner's callback and by itself changes neither the
 * phase nor what is shown. The phase set by the last Show call decides what the back key does.
 */
#include "services/StoreSheet.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/ModalDim.h"
#include "engine/ui/UiFactory.h"
#include "ui/PopupFrame.h"

namespace MyGame {

using engine::GameObject;
using engine::UiFactory;

StoreSheet& StoreSheet::Create(GameObject& parent, std::function<void()> onBuy,
                               std::function<void()> onCancel, std::function<void()> onDone) {
    // Above the popups and the reward flight, below a full-screen ad.
    GameObject& root = UiFactory::CreateCanvas("StoreSheet", 800, &parent);
    auto& sheet = root.AddComponent<StoreSheet>();
    sheet.onBuy_ = std::move(onBuy);
    sheet.onCancel_ = std::move(onCancel);
    sheet.onDone_ = std::move(onDone);
    root.AddComponent<engine::InputBlock>();  // nothing behind the sheet takes a press
    engine::ModalDim::Create(root);

    GameObject& panel = UiFactory::CreateElement("Panel", root, {0.5f, 0}, {0, 190}, {520, 360});
    auto& back = panel.AddComponent<engine::Image>(PopupFrame::kPanel);
    back.type = engine::Image::Type::Sliced;
    back.border = PopupFrame::kPanelBorder;
    PopupFrame::Label(panel, {0.5f, 1}, {0, -46}, {420, 34}, "", 24).SetKey("store.title");
    sheet.product_ = &PopupFrame::Label(panel, {0.5f, 1}, {0, -100}, {440, 44}, "", 32);
    sheet.price_ = &PopupFrame::Label(panel, {0.5f, 1}, {0, -156}, {300, 52}, "", 44);
    // Status and price stand at the same spot, {0, -156}, so the Show methods keep just one of
    // them active.
    engine::Text& status = PopupFrame::Label(panel, {0.5f, 1}, {0, -156}, {440, 48}, "", 32);
    status.gameObject().SetActive(false);
    sheet.status_ = &status;

    // Takes the sheet's own member by reference, since Create's parameters are moved from and gone
    // once it returns. An empty callback makes the press do nothing.
    const auto press = [](std::function<void()>& what) {
        return [&what] {
            if (what) what();
        };
    };
    engine::Button& cancel =
        PopupFrame::WideButton(panel, {0.5f, 0}, {-120, 80}, "store.cancel", PopupFrame::kGrey, {210, 84});
    cancel.onClick.Add(press(sheet.onCancel_));
    sheet.cancel_ = &cancel;
    engine::Button& buy =
        PopupFrame::WideButton(panel, {0.5f, 0}, {120, 80}, "store.buy", PopupFrame::kGreen, {210, 84});
    buy.onClick.Add(press(sheet.onBuy_));
    sheet.buy_ = &buy;
    engine::Button& ok =
        PopupFrame::WideButton(panel, {0.5f, 0}, {0, 80}, "common.ok", PopupFrame::kGreen, {210, 84});
    ok.onClick.Add(press(sheet.onDone_));
    ok.gameObject().SetActive(false);
    sheet.ok_ = &ok;
    root.SetActive(false);
    return sheet;
}

// Undoes what ShowPaying and ShowOutcome switched, so one sheet can serve purchase after purchase.
// The root is activated last, with the offer already in place.
void StoreSheet::ShowOffer(const std::string& productNameKey, const std::string& price) {
    phase_ = Phase::Choosing;
    if (engine::Text* product = product_.get()) product->SetKey(productNameKey);
    if (engine::Text* label = price_.get()) {
        label->text = price;
        label->gameObject().SetActive(true);
    }
    if (engine::Text* status = status_.get()) status->gameObject().SetActive(false);
    for (const auto& button : {buy_, cancel_})
        if (engine::Button* b = button.get()) b->gameObject().SetActive(true);
    if (engine::Button* ok = ok_.get()) ok->gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void StoreSheet::ShowPaying() {
    phase_ = Phase::Paying;
    if (engine::Text* label = price_.get()) label->gameObject().SetActive(false);
    if (engine::Text* status = status_.get()) {
        status->SetKey("store.paying");
        status->gameObject().SetActive(true);
    }
    for (const auto& button : {buy_, cancel_})
        if (engine::Button* b = button.get()) b->gameObject().SetActive(false);
}

// ShowPaying first swaps the price for the status and hides BUY and CANCEL, so an outcome can also
// follow the offer directly. It sets the Paying phase and text as well, so both have to be
// overwritten after it, not before.
void StoreSheet::ShowOutcome(const char* outcomeKey) {
    ShowPaying();
    phase_ = Phase::Outcome;
    if (engine::Text* status = status_.get()) status->SetKey(outcomeKey);
    if (engine::Button* ok = ok_.get()) ok->gameObject().SetActive(true);
}

void StoreSheet::Hide() { gameObject().SetActive(false); }

bool StoreSheet::shown() const { return gameObject().activeSelf(); }

void StoreSheet::Update() {
    if (!engine::Input::BackPressed() || phase_ == Phase::Paying) return;
    engine::Input::UseBack();  // the popup under the sheet keeps its place
    // Paying has returned above, so anything but Choosing is Outcome here.
    std::function<void()>& act = phase_ == Phase::Choosing ? onCancel_ : onDone_;
    if (act) act();
}

}  // namespace MyGame
