/*
 * Carries one control through a tutorial step by way of events. The step's event only flags a
 * lift; LateUpdate carries it out once the layout is known, then has the tutorial send the hand. A
 * press does not restore the control directly: it raises the shared click event, which this same
 * item hears back and answers by going home. The placement saved on lifting has meaning only while
 * lifted_ is set, so Lift and PutBack have to alternate.
 */
#include "ui/TutItem.h"

#include <cmath>

#include "core/GameEvent.h"
#include "engine/ui/Button.h"
#include "ui/TutorialManager.h"

const char* ToString(TutUI ui) {
    switch (ui) {
        case TutUI::BtnBuyRange:
            return "BtnBuyRange";
        case TutUI::BtnBuyMeele:
            return "BtnBuyMeele";
        case TutUI::ChangeMeelePositon:
            return "ChangeMeelePositon";
        case TutUI::MergeMeele:
            return "MergeMeele";
        case TutUI::BtnStart:
            return "BtnStart";
        case TutUI::MergeLineUI:
            return "MergeLineUI";
    }
    return "?";
}

engine::Vec2 TutItem::Point() const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->ScreenCenter() : engine::Vec2{};
}

void TutItem::OnEnable() {
    // Removing before adding keeps one registration for each event even if the item is enabled
    // twice in a row.
    GameEvent::OnShowTutUI.Remove(this, &TutItem::OnShowTutUI);
    GameEvent::OnShowTutUI.Add(this, &TutItem::OnShowTutUI);
    GameEvent::OnClickTutUI.Remove(this, &TutItem::OnClickTutUI);
    GameEvent::OnClickTutUI.Add(this, &TutItem::OnClickTutUI);
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClickHeard.RemoveOwner(this);
        button->onClickHeard.Add([this] { Clicked(); }, this);
    }
}

void TutItem::OnDisable() {
    GameEvent::OnShowTutUI.Remove(this, &TutItem::OnShowTutUI);
    GameEvent::OnClickTutUI.Remove(this, &TutItem::OnClickTutUI);
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClickHeard.RemoveOwner(this);
}

void TutItem::OnDestroy() { OnDisable(); }

void TutItem::OnShowTutUI(TutUI id, bool showHand) {
    if (id != tutUI) return;
    // The control may not be laid out yet (the first frame of a scene): the lift waits for it.
    pendingLift_ = true;
    pendingHand_ = showHand;
}

void TutItem::LateUpdate() {
    if (!pendingLift_) return;
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut()) return;
    pendingLift_ = false;
    // A target on the board has nothing to lift; the tutorial sends the hand along its drag.
    if (!liftTo.get()) return;
    // Read before Lift rewrites the parent, anchors and scale, so the hand goes to where the
    // control was laid out.
    const engine::Vec2 point = Point();
    Lift();
    if (TutorialManager::HasInstance()) TutorialManager::Instance()->PointAt(tutUI, pendingHand_, point);
}

void TutItem::Lift() {
    engine::GameObject* layer = liftTo.get();
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const auto* layerRect = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
    // A second lift would save the layer as the old parent and lose the way back, hence the
    // lifted_ test.
    if (lifted_ || !layer || !rect || !layerRect || !layerRect->laidOut() || !gameObject().parent()) return;
    parent_ = gameObject().parent();
    index_ = gameObject().SiblingIndex();
    anchorMin_ = rect->anchorMin;
    anchorMax_ = rect->anchorMax;
    pivot_ = rect->pivot;
    anchoredPosition_ = rect->anchoredPosition;
    sizeDelta_ = rect->sizeDelta;
    localScale_ = transform().localScale;

    // The same place on screen under the layer: the control's matrix seen from the layer's space,
    // anchored at the layer's lower corner.
    const engine::Affine2D local = layerRect->toScreen().Inverse() * rect->toScreen();
    const engine::Rect& own = rect->rect();
    const engine::Rect& base = layerRect->rect();
    gameObject().SetParent(layer, false);
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {own.w, own.h};
    rect->anchoredPosition = {local.tx - base.x, local.ty - base.y};
    // The length of each transformed axis is its scale relative to the layer: a = 0.8, b = 0 gives
    // 0.8, and so does a = 0, b = 0.8.
    const float sx = std::hypot(local.a, local.b), sy = std::hypot(local.c, local.d);
    transform().localScale = {sx, sy, localScale_.z};
    gameObject().SetAsLastSibling();
    lifted_ = true;
}

void TutItem::PutBack() {
    // Cancels a lift still waiting for layout; otherwise the control would rise after its step was
    // already answered.
    pendingLift_ = false;
    if (!lifted_) return;
    lifted_ = false;
    engine::GameObject* parent = parent_.get();
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!parent || !rect) return;
    // The parent comes first, because the saved index counts among that parent's children.
    gameObject().SetParent(parent, false);
    gameObject().SetSiblingIndex(index_);
    rect->anchorMin = anchorMin_;
    rect->anchorMax = anchorMax_;
    rect->pivot = pivot_;
    rect->anchoredPosition = anchoredPosition_;
    rect->sizeDelta = sizeDelta_;
    transform().localScale = localScale_;
}

void TutItem::OnClickTutUI(TutUI id) {
    if (id != tutUI) return;
    // Outside a showing step a press moves nothing, so the button behaves as an ordinary one.
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->IsShowning()) PutBack();
}

void TutItem::Clicked() { GameEvent::OnClickTutUI.Invoke(tutUI); }
