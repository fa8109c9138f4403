#pragma once
// Marks a control of the battle screen as a tutorial target. When a step names its TutUI
// (GameEvent::OnShowTutUI) it is lifted above the tutorial's veil, keeping its place on screen, so it
// is drawn over the dark layer and can be pressed, and the hand is sent to its point. A press on it
// raises GameEvent::OnClickTutUI, which puts it back under its parent at its old place, anchors and
// size (the tutorial layer is a scene object like the control, so neither outlives the other).
//
// A target on the board (the marked slot, the bonus board) is a bare element the tutorial places
// over it: nothing to lift, only the point of the hand.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutUI.h"

class TutItem : public engine::Component {
public:
    TutUI tutUI = TutUI::BtnBuyRange;
    // The layer a lifted target moves under; none leaves it in place (board targets).
    engine::Ref<engine::GameObject> liftTo;

    // Where the hand points, in screen pixels: the centre of the control as last laid out.
    engine::Vec2 Point() const;
    bool lifted() const { return lifted_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    bool WantsUpdate() const override { return true; }

    void OnShowTutUI(TutUI id, bool showHand);
    void OnClickTutUI(TutUI id);
    // Its control was pressed.
    void Clicked();

private:
    void Lift();
    void PutBack();

    bool pendingLift_ = false, pendingHand_ = false, lifted_ = false;
    // Remembered when lifted, restored when put back.
    engine::Ref<engine::GameObject> parent_;
    size_t index_ = 0;
    engine::Vec2 anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_;
    engine::Vec3 localScale_{1, 1, 1};
};
