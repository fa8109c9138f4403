/*
 * Builds the tutorial's layer of veil and hand, picks a script from the profile and the scene, and
 * runs it as a coroutine. Each script alternates between showing a step and waiting on a flag that
 * an event handler sets: stepDone for a pressed control, isChanged for a changed formation,
 * isClick for a merge line. A flag therefore has to be cleared before its step is shown, or an
 * earlier event would end the wait at once. Button steps reach the hand through TutItem, which
 * calls back when its control is in place, while board steps and the Battle button place the hand
 * directly.
 */
#include "ui/TutorialManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "battle/BaseScene.h"
#include "battle/BattleScreenUi.h"
#include "battle/BoardGeometry.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/GridCreator.h"
#include "battle/LevelPrefab.h"
#include "battle/ScreenWidgets.h"
#include "battle/Slot.h"
#include "core/GameEvent.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "ui/TutItem.h"
#include "units/CharacterHpBar.h"

namespace {

constexpr float kHandSize = 150;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Formats a screen point for the log with one decimal for each coordinate, such as "270.0 720.0".
std::string Place(engine::Vec2 screen) {
    const engine::Vec2 at = TutorialManager::Logical(screen);
    return Number(at.x) + " " + Number(at.y);
}

// The control of the battle screen that carries a TutUI, lifted onto `layer` when a step names it.
void Mark(const engine::Ref<engine::Button>& button, TutUI ui, engine::GameObject& layer) {
    engine::Button* b = button.get();
    if (!b) return;
    // An item already on the button is reused, so marking the same button again only updates its
    // values and does not add a second listener.
    TutItem* item = b->gameObject().GetComponent<TutItem>();
    if (!item) item = &b->gameObject().AddComponent<TutItem>();
    item->tutUI = ui;
    item->liftTo = &layer;
}

}  // namespace

// Turning the skip on also stops a running script and lowers its veil. Turning it off starts
// nothing by itself; the next Init reads the flag.
void TutorialManager::SetSkipTut(bool skip) {
    skipTut_ = skip;
    if (skip && HasInstance()) {
        TutorialManager* manager = Instance();
        manager->StopAllCoroutines();
        manager->SetShowning(false);
    }
}

void TutorialManager::Install() {
    Korvel::Core::BaseScene::initTutorial = [] { Create().Init(); };
}

TutorialManager& TutorialManager::Create() {
    // A second call within a scene returns the existing layer, so there is one veil and one hand
    // to manage.
    if (HasInstance()) return *Instance();
    engine::GameObject& root = engine::UiFactory::CreateCanvas("TutorialManager", kSortingOrder);
    auto& manager = root.AddComponent<TutorialManager>();
    manager.canvas = root.GetComponent<engine::Canvas>();

    // The veil: a plain picture over the whole screen. It takes every press meant for the
    // interface under it, while a press on the board still reaches the board (a step that asks for
    // a drag or a merge line).
    engine::GameObject& block = engine::UiFactory::CreateStretched("blockRaycast", root);
    manager.blockRaycast = &block.AddComponent<engine::Image>("", manager.dark);
    block.SetActive(false);

    engine::GameObject& hand =
        engine::UiFactory::CreateElement("hand", root, {0, 1}, {0, 0}, {kHandSize, kHandSize});
    auto& graphic = hand.AddComponent<engine::SkeletonGraphic>(kHandSkeleton);
    // The hand is drawn over the control it points at, so it must not take the press meant for
    // that control.
    graphic.raycastTarget = false;
    // The fingertip (the skeleton's origin) is the point the hand shows.
    graphic.origin = {0.5f, 0.5f};
    graphic.referenceHeight = 300;
    manager.handGraphic = &graphic;
    hand.SetActive(false);
    manager.hand = &hand;

    // The manager is registered as the owner, which is what lets OnDestroy take the callback off
    // again. The callback looks the instance up when it runs and does not hold a pointer to it.
    Korvel::Core::BaseScene::handUICamera.RemoveOwner(&manager);
    Korvel::Core::BaseScene::handUICamera.Add(
        [](engine::Camera* camera) {
            if (TutorialManager::HasInstance()) TutorialManager::Instance()->OnSetupCamera(camera);
        },
        &manager);
    return manager;
}

void TutorialManager::OnDestroy() {
    Korvel::Core::BaseScene::handUICamera.RemoveOwner(this);
    // The screen decides about the buy buttons again once no script can, and the next scene's units
    // show their bars.
    GameScene::tutorialHandlesBuyButtons = false;
    CharacterHpBar::SetAllShown(true);
}

void TutorialManager::OnSetupCamera(engine::Camera*) {
    if (engine::Canvas* c = canvas.get()) c->sortingOrder = kSortingOrder;
}

// Raises or lowers the veil together with the flag that TutItem reads before putting a control
// back. A lifted control is a child of the veil's object, so the press has to be handled, and the
// control returned, before the veil is lowered.
void TutorialManager::SetShowning(bool showing) {
    isShowing_ = showing;
    if (engine::Image* block = blockRaycast.get()) block->gameObject().SetActive(showing);
    if (!showing) showingTutID = TutID::None;
}

// Clears whatever an earlier script left behind before choosing, so the buy buttons and health
// bars have their normal state when no script applies. The order matters: the resets come ahead of
// the skip test, so a skipped tutorial leaves the screen in that state too.
void TutorialManager::Init() {
    StopAllCoroutines();
    SetShowning(false);
    ShowHand(false, {});
    GameScene::tutorialHandlesBuyButtons = false;
    CharacterHpBar::SetAllShown(true);
    if (skipTut_) return;

    const User& user = User::Instance();
    if (Korvel::Core::BaseScene::currentSceneName == Korvel::Core::SceneName::MenuScene) {
        // No scene loads the menu; its script has no steps.
        if ((menuTut == TutID::UpgradeLevel || menuTut == TutID::None) &&
            !user.IsCompletedTutID(TutID::UpgradeLevel))
            ShowTut(TutID::UpgradeLevel);
        menuTut = TutID::None;
        return;
    }
    if (Korvel::Core::BaseScene::currentSceneName != Korvel::Core::SceneName::GameScene) return;

    // The level counts from zero: 0 is the first battle and may run Level1, 1 is the second and
    // may run Level2.
    const std::int32_t level = user[ItemID::PlayingLevel];
    const bool firstRun = user.SessionCount() == 0;
    if (level == 1) {
        if (!user.IsCompletedTutID(TutID::Level2) && firstRun) ShowTut(TutID::Level2);
    } else if (level == 0) {
        if (!user.IsCompletedTutID(TutID::Level1) && firstRun) ShowTut(TutID::Level1);
    }
    // The bonus script does not depend on the first run, only on its own completion. It applies to
    // the first entry of the bonus list alone; an empty list is tested first because front() needs
    // an element.
    const auto& bonus = GridCreator::Instance().levelBonusDatas;
    if (!bonus.empty() && level == bonus.front().level && !user.IsCompletedTutID(TutID::MergeLine) &&
        GameManager::isPlayLevelBonus)
        ShowTut(TutID::MergeLine);
}

void TutorialManager::ShowTut(TutID id) {
    GameEvent::OnClickTutUI.Remove(this, &TutorialManager::OnClickTutUI);
    GameEvent::OnClickTutUI.Add(this, &TutorialManager::OnClickTutUI);
    StartCoroutine(IE_ShowTut(id));
}

// Opens a step: clears stepDone, tints the veil and names the target. With showHand set, the hand
// is not moved here, since the target's item calls PointAt once it has been laid out and lifted;
// without it, the hand left from the step before is hidden at once.
void TutorialManager::ShowStep(TutUI tutUI, bool showHand, engine::Color color) {
    stepDone = false;
    if (!showHand) ShowHand(false, {});
    if (engine::Image* block = blockRaycast.get()) block->color = color;
    GameEvent::OnShowTutUI.Invoke(tutUI, showHand);
}

void TutorialManager::ShowHand(bool isShow, engine::Vec2 screenPos) {
    engine::GameObject* h = hand.get();
    if (!h) return;
    if (auto* rect = h->GetComponent<engine::RectTransform>()) {
        // The hand is anchored at the top-left corner; screen pixels (y down) into canvas units.
        const engine::Vec2 local =
            rect->laidOut() && h->parent()
                ? h->parent()->GetComponent<engine::RectTransform>()->toScreen().Inverse().Apply(screenPos)
                : screenPos;
        const engine::Rect& base = h->parent()->GetComponent<engine::RectTransform>()->rect();
        // Anchoring at the corner makes the position an offset from the canvas rect's own origin.
        // With a rect starting at (-270, -480), the local point (0, 0) becomes (270, 480).
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {local.x - base.x, local.y - base.y};
    }
    h->SetActive(isShow);
    // A control or board target may have joined the layer since the last call, so the hand is
    // moved to the end again to be drawn over it.
    h->SetAsLastSibling();
}

// Starts an animation in a loop from a clean state: the setup pose and cleared tracks keep the
// previous gesture from showing through in the new one.
void TutorialManager::PlayAnimTut(const std::string& animName) {
    engine::SkeletonGraphic* graphic = handGraphic.get();
    if (!graphic) return;
    graphic->instance.skeleton.SetToSetupPose();
    graphic->instance.state.ClearTracks();
    graphic->instance.state.SetAnimation(0, animName, true);
}

void TutorialManager::PointAt(TutUI tutUI, bool showHand, engine::Vec2 screenPos) {
    ShowHand(showHand, screenPos);
    if (showHand)
        engine::Log::Info(std::string("Tutorial hand: tap ") + Place(screenPos) + " (" + ToString(tutUI) +
                          ")");
}

// Any marked control's press ends the current button step, whichever id it carries. Board steps do
// not wait on stepDone, so they are unaffected.
void TutorialManager::OnClickTutUI(TutUI) {
    ShowHand(false, {});
    stepDone = true;
}

// Scales each axis on its own: on a 1080 x 1920 screen the point (540, 1440) becomes (270, 720).
// The lower bound of 1 avoids a division by zero when the screen has no size yet.
engine::Vec2 TutorialManager::Logical(engine::Vec2 screen) {
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    return {screen.x * engine::InputScript::kLogicalSize.x / w,
            screen.y * engine::InputScript::kLogicalSize.y / h};
}

// Goes from a board cell to its centre in the world and then through the main camera to screen
// pixels. Without a manager or camera the result is (0, 0).
engine::Vec2 TutorialManager::SlotPoint(int2 pos) {
    const GameManager* manager = GameManager::Instance();
    const engine::Camera* camera = manager ? manager->mainCamera.get() : nullptr;
    if (!camera) return {};
    const engine::Vec2 world = BoardGeometry::SlotCenter(pos.x, pos.y);
    return camera->WorldToScreen({world.x, world.y, 0});
}

// Skips references whose slot is gone and returns null if no slot stands at the marked position,
// so callers must test the result.
Slot* TutorialManager::MarkedSlot() {
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && slot->position() == kMarkedSlot) return slot;
    return nullptr;
}

int2 TutorialManager::DragSource() {
    const DoiHinh& formation = User::Instance().doiHinh();
    // The latest tier-one melee unit off the marked slot (the one just bought), else the latest unit.
    std::optional<int2> any;
    // Walks from the newest entry to the oldest; the decrement inside the condition lets the
    // unsigned index stop after 0. With slots (2,2), (0,1), (1,0), where the first two hold
    // Danh_Gan_1 and the last another unit, (1,0) is kept as the fallback and (0,1) is returned.
    for (size_t i = formation.quanSlots.size(); i-- > 0;) {
        if (formation.quanSlots[i] == kMarkedSlot) continue;
        if (i < formation.quanIDs.size() && formation.quanIDs[i] == ItemID::Danh_Gan_1)
            return formation.quanSlots[i];
        if (!any) any = formation.quanSlots[i];
    }
    return any.value_or(int2{kMarkedSlot.x, 0});
}

void TutorialManager::PlaceBoardTarget(TutUI tutUI, engine::Vec2 screenPos) {
    engine::GameObject* root = canvas.get() ? &canvas->gameObject() : nullptr;
    if (!root) return;
    // The target is made once and moved for later steps. Its TutItem gets no liftTo, which is how
    // LateUpdate knows to leave it in place and not to move the hand.
    if (!boardTarget_.get()) {
        engine::GameObject& target =
            engine::UiFactory::CreateElement("boardTarget", *root, {0, 0}, {0, 0}, {1, 1});
        target.AddComponent<TutItem>();
        boardTarget_ = &target;
    }
    engine::GameObject& target = *boardTarget_.get();
    target.GetComponent<TutItem>()->tutUI = tutUI;
    if (auto* rect = target.GetComponent<engine::RectTransform>();
        rect && root->GetComponent<engine::RectTransform>()->laidOut()) {
        const auto* base = root->GetComponent<engine::RectTransform>();
        const engine::Vec2 local = base->toScreen().Inverse().Apply(screenPos);
        rect->anchoredPosition = {local.x - base->rect().x, local.y - base->rect().y};
    }
}

void TutorialManager::ShowBoardStep(TutUI tutUI, engine::Vec2 start, engine::Vec2 end, const char* animName) {
    PlaceBoardTarget(tutUI, end);
    ShowStep(tutUI, true, white);
    PlayAnimTut(animName);
    // The hand is put at the start of the drag while the target sits at its end. It stays there
    // because the board target's item never calls PointAt.
    ShowHand(true, start);
    engine::Log::Info("Tutorial hand: drag " + Place(start) + " to " + Place(end) + " (" + ToString(tutUI) +
                      ")");
}

// Shows the Battle button and points at it without going through ShowStep, so the button is not
// lifted and stepDone is not cleared. Its press still raises the click event, which hides the
// hand.
void TutorialManager::PointAtPlay() {
    GameScene* screen = GameScene::main();
    // A battle started another way (the developer panel) keeps its Battle button hidden: pressed
    // again it would start the battle a second time.
    if (!screen || screen->isPlaying) return;
    engine::Button* play = screen->btnPlay.get();
    PlayAnimTut("click");
    ScreenWidgets::SetShown(screen->btnPlay, true);
    if (!play) return;
    const auto* rect = play->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vec2 at = rect ? rect->ScreenCenter() : engine::Vec2{};
    ShowHand(true, at);
    engine::Log::Info("Tutorial hand: tap " + Place(at) + " (" + ToString(TutUI::BtnStart) + ")");
}

engine::Routine TutorialManager::IE_ShowTut(TutID id) {
    showingTutID = id;
    // This has to stay ahead of the first wait: the formation must be settled before the board is
    // built from it.
    if (id == TutID::Level2) PrepareLevel2Formation();
    // The battle screen is built and placed by the board controller's start, after the scene
    // start that chose this script: the steps begin once it stands.
    co_await engine::Wait::Until([] {
        // A missing screen also ends the wait, since it could otherwise hold the coroutine
        // forever; the first two scripts test for the screen again.
        const GameScene* screen = GameScene::main();
        return !screen || screen->ready();
    });
    if (id == TutID::Level1) co_await Level1();
    if (id == TutID::Level2) co_await Level2();
    if (id == TutID::MergeLine) co_await MergeLine();
    End(id);
}

void TutorialManager::End(TutID id) {
    SetShowning(false);
    // Level2 is not stored here, because its script ends while the player has yet to press Battle.
    // OnStart stores it when the battle really begins.
    if (id != TutID::Level2) User::Instance().SetCompletedTutID(id);
}

engine::Routine TutorialManager::BuyStep(GameScene& screen, bool meele) {
    SetShowning(true);
    GameScene::tutorialHandlesBuyButtons = true;
    isChanged = false;
    engine::GameObject& layer = blockRaycast->gameObject();
    Mark(screen.btnBuyRange, TutUI::BtnBuyRange, layer);
    Mark(screen.btnBuyMeele, TutUI::BtnBuyMeele, layer);
    Mark(screen.btnPlay, TutUI::BtnStart, layer);
    const engine::Ref<engine::Button>& button = meele ? screen.btnBuyMeele : screen.btnBuyRange;
    const engine::Ref<engine::RectTransform>& place = meele ? screen.btnMeleePos : screen.btnRangePos;
    ScreenWidgets::SetShown(screen.btnPlay, false);
    ScreenWidgets::SetShown(meele ? screen.btnBuyRange : screen.btnBuyMeele, false);
    ScreenWidgets::SetShown(button, true);
    // The button takes its first-level place before the step is shown, so the lift that follows
    // starts from that place.
    if (button.get() && place.get())
        BattleScreenUi::CopyPlacement(*place.get(),
                                      *button->gameObject().GetComponent<engine::RectTransform>());
    ShowStep(meele ? TutUI::BtnBuyMeele : TutUI::BtnBuyRange, true, dark);
    PlayAnimTut("click");
    // ShowStep cleared stepDone above, so only a press made during this step ends the wait. By
    // then the pressed button has been sent back to its own parent, and hiding it does not touch
    // the veil.
    co_await engine::Wait::Until([this] { return stepDone; });
    ScreenWidgets::SetShown(screen.btnBuyMeele, false);
    ScreenWidgets::SetShown(screen.btnBuyRange, false);
    if (meele) {
        // The second battle's bars go once its unit is bought, until the battle starts (OnStart).
        if (engine::GameObject* overlay = screen.sceneOverlayCanvas.get()) overlay->SetActive(true);
        engine::Log::Info("++++++++++++++++++++++++++ " + std::to_string(CharacterHpBar::SetAllShown(false)));
    }
    co_await engine::Wait::Seconds(kStepPause);
}

engine::Routine TutorialManager::Level1() {
    GameScene* screen = GameScene::main();
    if (!screen) co_return;
    engine::Log::Info("tutorial_begin");
    UserAnalytics::Event("tutorial_begin", {});
    // The first battle is played without health bars: none comes back before the scene goes.
    CharacterHpBar::SetAllShown(false);
    co_await BuyStep(*screen, false);
    co_await MoveOntoMarkedSlot();
    // The veil must be down before the hand points at the Battle button, which is not lifted above
    // it and could not be pressed through it.
    SetShowning(false);
    co_await engine::Wait::Seconds(kStepPause);
    PointAtPlay();
}

engine::Routine TutorialManager::MoveOntoMarkedSlot() {
    Slot* slot = MarkedSlot();
    if (slot) slot->SetHighlight(true);
    const int2 from = DragSource();
    // Cleared just before listening, so an earlier change cannot complete the step. The wait then
    // ends on the next change of the formation.
    isChanged = false;
    GameEvent::OnDoiHinhChanged.Remove(this, &TutorialManager::OnChangeDoiHinh);
    GameEvent::OnDoiHinhChanged.Add(this, &TutorialManager::OnChangeDoiHinh);
    ShowBoardStep(TutUI::ChangeMeelePositon, SlotPoint(from), SlotPoint(kMarkedSlot), "meger");
    co_await engine::Wait::Until([this] { return isChanged; });
    // The slot is looked up again because the pointer taken before the wait may no longer be valid
    // after it.
    if (Slot* marked = MarkedSlot()) marked->SetHighlight(false);
}

engine::Routine TutorialManager::Level2() {
    GameScene* screen = GameScene::main();
    if (!screen) co_return;
    // Registered before the first wait, so the start of the battle is heard however far the script
    // has come, even after it has finished.
    GameEvent::OnStartGame.Remove(this, &TutorialManager::OnStart);
    GameEvent::OnStartGame.Add(this, &TutorialManager::OnStart);
    co_await BuyStep(*screen, true);
    co_await MoveOntoMarkedSlot();
    CharacterHpBar::SetAllShown(false);  // the merged unit's new bar too
    SetShowning(false);
    ScreenWidgets::SetShown(screen->btnBuyMeele, false);
    ScreenWidgets::SetShown(screen->btnBuyRange, false);
    co_await engine::Wait::Seconds(kStepPause);

    // Only the hand and the Battle button: the veil stays down so the button (and any popup the
    // merge opened) can be pressed.
    PointAtPlay();
    engine::Log::Info("tutorial_complete");
    UserAnalytics::Event("tutorial_complete", {});
}

engine::Routine TutorialManager::MergeLine() {
    SetShowning(true);
    showingTutID = TutID::MergeLine;
    isClick = false;
    // A line across the player's middle row of the bonus board.
    GameEvent::OnClickMergeline.Remove(this, &TutorialManager::OnClickMergeLine);
    GameEvent::OnClickMergeline.Add(this, &TutorialManager::OnClickMergeLine);
    // The line runs from column 0 to the last column of row 1; the columns count from zero, hence
    // the minus one.
    const engine::Vec2 start = SlotPoint({0, 1}), end = SlotPoint({BoardGeometry::kColumns - 1, 1});
    ShowBoardStep(TutUI::MergeLineUI, start, end, "meger2");
    co_await engine::Wait::Until([this] { return isClick; });
    // The merge-line handler only sets isClick, unlike the handler for pressed controls, so the
    // hand is hidden here. IE_ShowTut then calls End, which lowers the veil and stores the
    // completion.
    ShowHand(false, {});
}

void TutorialManager::OnStart() {
    CharacterHpBar::SetAllShown(true);
    ShowHand(false, {});
    User::Instance().SetCompletedTutID(TutID::Level2);
}

void TutorialManager::PrepareLevel2Formation() {
    // The first tier-one melee unit moves onto the marked slot, where the bought one will merge with
    // it. A formation without one, or with another unit on that slot, is left as it is: two units
    // on one slot would corrupt the saved formation.
    DoiHinh& formation = User::Instance().doiHinh();
    const size_t count = std::min(formation.quanIDs.size(), formation.quanSlots.size());
    std::optional<size_t> melee;
    for (size_t i = 0; i < count; ++i) {
        if (!melee && formation.quanIDs[i] == ItemID::Danh_Gan_1) melee = i;
        if (formation.quanSlots[i] == kMarkedSlot && formation.quanIDs[i] != ItemID::Danh_Gan_1) return;
    }
    if (!melee) return;
    // Ids and slots are paired by index, so the same index is erased from both lists and both get
    // their new entry at the end. Ids Danh_Gan_1, R on slots (1,0), (3,1) become R, Danh_Gan_1 on
    // (3,1), (2,2). A unit bought later and appended after it is then the one DragSource finds
    // first.
    formation.quanIDs.erase(formation.quanIDs.begin() + static_cast<std::ptrdiff_t>(*melee));
    formation.quanSlots.erase(formation.quanSlots.begin() + static_cast<std::ptrdiff_t>(*melee));
    formation.quanIDs.push_back(ItemID::Danh_Gan_1);
    formation.quanSlots.push_back(kMarkedSlot);
    User::Instance().Save();
}
