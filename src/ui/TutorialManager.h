#pragma once
// The tutorial: a new player is walked through the first two battles (buy a ranged unit, move a
// unit onto the marked slot, press Battle; then buy a melee unit and merge it on the marked slot)
// and through the first bonus level (draw a merge line). A step darkens the screen with a veil,
// lifts the one control to use above it (TutItem), points at it with the animated hand and waits
// for the player's action. Each script runs once per profile (its completion is stored); the first
// two run only in the first run of the app, which the start-up scene arranges by marking them done
// from the second run on.
//
// The layer is made in each battle scene at its start (BaseScene::initTutorial, filled by Install)
// and goes with it, so a script cut short by a scene change or a quit never leaves the veil up nor
// a control lifted out of its screen: the next qualifying scene start runs the script again from
// its first step. While a first-level script runs, the tutorial shows and hides the buy buttons
// itself (GameScene::tutorialHandlesBuyButtons); at every other scene start the screen does.
//
// Every place the hand points is logged in logical 540 x 960 points, the coordinates of an input
// script: "Tutorial hand: tap X Y" and "Tutorial hand: drag X Y to X Y".
#include <string>

#include "core/Singleton.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "profile/TutID.h"
#include "profile/int2.h"
#include "ui/TutUI.h"

class GameScene;
class Slot;

class TutorialManager : public Singleton<TutorialManager> {
public:
    static constexpr int kSortingOrder = 1000;  // above the popups (20) and the reward flight (50)
    static constexpr int2 kMarkedSlot{2, 2};
    static constexpr float kStepPause = 0.5f;
    static constexpr const char* kHandSkeleton = "skeletons/tutorial_hand.json";

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> blockRaycast;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::SkeletonGraphic> handGraphic;
    engine::Color dark = engine::Color{0, 0, 0, 0.72f};
    engine::Color transparent = engine::Color{0, 0, 0, 0};
    engine::Color white = engine::Color{1, 1, 1, 0.18f};

    TutID menuTut = TutID::None;
    TutID showingTutID = TutID::None;
    bool isClick = false, isChanged = false, stepDone = false;

    // Nothing in the game switches the tutorial off; a test or tool may, for the whole process.
    static bool skipTut() { return skipTut_; }
    static void SetSkipTut(bool skip);

    // Fills the scene start's hook: every scene but the start-up scene makes its layer and asks it
    // which script to run.
    static void Install();
    // The layer of the scene now starting (made once per scene).
    static TutorialManager& Create();

    void OnSetupCamera(engine::Camera* camera);
    void Init();
    void ShowTut(TutID id);
    void ShowStep(TutUI tutUI, bool showHand, engine::Color color);
    // Moves the hand (screen pixels) and shows or hides it, above everything on the layer.
    void ShowHand(bool isShow, engine::Vec2 screenPos);
    void PlayAnimTut(const std::string& animName);
    // A target reached by a step is in place: the hand goes to it (a tap or, on the board, a drag).
    void PointAt(TutUI tutUI, bool showHand, engine::Vec2 screenPos);

    void OnClickTutUI(TutUI tutUI);
    void OnChangeDoiHinh() { isChanged = true; }
    void OnClickMergeLine() { isClick = true; }
    void OnStart();
    // The second battle's formation, before its board is built: the first tier-one melee unit
    // stands on the marked slot.
    static void PrepareLevel2Formation();

    bool IsShowning() const { return isShowing_; }
    void SetShowning(bool showing);

    // Where the hand drags from on the board: the unit to move onto the marked slot.
    static int2 DragSource();
    // Screen pixels to the logical 540 x 960 points of an input script.
    static engine::Vec2 Logical(engine::Vec2 screen);
    static engine::Vec2 SlotPoint(int2 pos);

    void OnDestroy() override;

private:
    engine::Routine IE_ShowTut(TutID id);
    engine::Routine Level1();
    engine::Routine Level2();
    engine::Routine MergeLine();
    // Highlights the marked slot, sends the hand along the drag onto it and waits for the formation
    // to change.
    engine::Routine MoveOntoMarkedSlot();
    // A first-level script's opening: the veil up, the one buy button to press at its first-level
    // place and lifted, the other and the Battle button hidden; waits for the press.
    engine::Routine BuyStep(GameScene& screen, bool meele);
    void End(TutID id);
    // The board target of a step, placed over the marked slot (or the bonus board).
    void PlaceBoardTarget(TutUI tutUI, engine::Vec2 screenPos);
    // A step on the board under the light veil: the hand traces the drag from `start` to `end`.
    void ShowBoardStep(TutUI tutUI, engine::Vec2 start, engine::Vec2 end, const char* animName);
    void PointAtPlay();
    static Slot* MarkedSlot();

    bool isShowing_ = false;
    engine::Ref<engine::GameObject> boardTarget_;
    static inline bool skipTut_ = false;
    static inline const engine::SessionReset resets_{skipTut_};
};
