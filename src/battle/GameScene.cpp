/*
 * Assembles the battle screen, keeps it fitted to the window and leads it from preparation into
 * the fight. Build creates the objects, Start makes the first adjustments, and Init wires the
 * buttons and events and sets ready_, after which LateUpdate watches for size changes. Buying,
 * offers, navigation and opening skills are passed to short-lived helpers that work on the scene,
 * so lasting screen state is kept here. A press on play goes through OnStart and, where required,
 * a connection check to ContinueStart, which switches the controller to Playing, casts the skills
 * and announces the start.
 */
#include "battle/GameScene.h"

#include <algorithm>

#include "battle/BattleScreenUi.h"
#include "battle/BoardGeometry.h"
#include "battle/CanMergeFx.h"
#include "battle/GameManager.h"
#include "battle/InputManager.h"
#include "battle/MenuScene.h"
#include "battle/MergeFx.h"
#include "battle/MergeLine.h"
#include "battle/OpeningSkillCaster.h"
#include "battle/OpeningSkills.h"
#include "battle/ScreenNavigation.h"
#include "battle/ScreenOffers.h"
#include "battle/ScreenWidgets.h"
#include "battle/Slot.h"
#include "battle/UnitPurchase.h"
#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "core/PopupDoor.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "units/BaseCharacterController.h"
#include "units/BattleContext.h"
#include "units/CharacterStunTask.h"
#include "units/NumberUtils.h"
#include "units/SkillTemplates.h"
#include "units/Skill_BALL.h"
#include "units/UnitTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::UiFactory;
using engine::Vec2;
using Vestrel::GameCore::ContentPoolable;

namespace {
// The notice's string-table keys: "Connection Error" / "Plase check your internet connection to
// continue playing" in English.
constexpr const char* kConnectionError = "notice.connection_error";
constexpr const char* kConnectionText = "notice.connection_text";

// An id without a picture still takes a place in the list, so positions keep matching the order of
// the ids; ShowMapBackground looks pictures up by position.
std::vector<std::string> Sprites(std::initializer_list<ItemID> ids) {
    std::vector<std::string> out;
    for (ItemID id : ids) out.emplace_back(SpriteManager::Instance().GetSprite(id, 0).value_or(""));
    return out;
}

// The walls round the board that the BALL skill bounces off. The bottom one stays open so the ball
// can roll in from below; the ball closes them all at its first bounce and opens them to leave.
void BuildArenaWalls() {
    constexpr float thick = 1.f;
    const engine::Rect board = BoardGeometry::Bounds();
    const float left = board.x, right = board.x + board.w, bottom = board.y, top = board.y + board.h;
    const Vec2 middle{(left + right) / 2, (bottom + top) / 2};
    // Two thicknesses longer than the board, so the walls overlap at the corners and leave no gap.
    // Each centre lies half a thickness outside its edge, which puts the inner face on the edge: a
    // left edge at -4 gives a centre at -4.5 and a wall from -5 to -4.
    const float w = right - left + 2 * thick, h = top - bottom + 2 * thick;
    const struct {
        const char* name;
        Vec2 at, size;
        bool shut;
    } sides[] = {{"Left", {left - thick / 2, middle.y}, {thick, h}, true},
                 {"Right", {right + thick / 2, middle.y}, {thick, h}, true},
                 {"Top", {middle.x, top + thick / 2}, {w, thick}, true},
                 {"Bottom", {middle.x, bottom - thick / 2}, {w, thick}, false}};
    GameObject& walls = GameObject::Create("MapCollider");
    walls.tag = Skill_BALL::kWallTag;
    for (const auto& side : sides) {
        GameObject& wall = GameObject::Create(side.name, &walls);
        wall.tag = Skill_BALL::kWallTag;
        wall.layer = PhysicsLayers::Skill;
        wall.transform().localPosition = {side.at.x, side.at.y, 0};
        wall.AddComponent<engine::BoxCollider2D>().size = side.size;
        wall.SetActive(side.shut);
    }
}

}  // namespace

GameScene::GameScene() {
    sceneName = Korvel::Core::SceneName::GameScene;
    mapsBGSprite = Sprites({ItemID::mapBG_1, ItemID::mapBG_2, ItemID::mapBG_3, ItemID::mapBG_4,
                            ItemID::mapBg_5, ItemID::mapBg_6});
    // This list has the same six places as the one above, so one map index fits both. The Noel
    // picture takes place 0, mapBG_1 moves to place 1 and mapBG_2 is left out.
    mapsBgNoel = Sprites({ItemID::mapBG_Noel, ItemID::mapBG_1, ItemID::mapBG_3, ItemID::mapBG_4,
                          ItemID::mapBg_5, ItemID::mapBg_6});
}

GameScene* GameScene::main() { return dynamic_cast<GameScene*>(BaseScene::Instance()); }

void GameScene::Start() {
    CommonStart();
    ScreenOffers::ConnectPackUnits();
    QuaBay();
    PlaceForScreen();
    // The card screen opens by itself once, at the level where the first skill can be unlocked.
    const SkillInfo* cab = SkillTable::Find(ItemID::CAB);
    User& user = User::Instance();
    // PlayingLevel runs one behind the table's count: a skill with levelToUnlock 4 brings the
    // screen up at PlayingLevel 3. The profile's flag, set right after, keeps it from opening
    // again.
    if (cab && cab->levelToUnlock == user[ItemID::PlayingLevel] + 1 && !user.IsOpenPopupCard() &&
        show_skill) {
        PopupDoor::Open(PopupID::PopupCard);
        user.SetIsOpenPopupCard(true);
    }
    // Without a board controller the screen still shows itself.
    if (!GameManager::Instance()) Init();
}

void GameScene::PlaceForScreen() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // The width test prevents a division by zero. A 1080 by 2400 screen has a ratio of about 2.22
    // and counts as very long, while 1080 by 1920, about 1.78, does not. A tablet scales three
    // buttons; a very long screen adds the two offer buttons.
    const bool veryLong = width > 0 && static_cast<float>(height) / static_cast<float>(width) >= 2.1f;
    std::vector<engine::Ref<engine::Button>> scaled;
    if (MenuScene::IsTablet() || veryLong) scaled = {btnBuyMeele, btnPlay, btnBuyRange};
    if (veryLong) scaled.insert(scaled.end(), {btnInAppMelee, btnInAppRange});
    for (const auto& button : scaled)
        if (engine::Button* b = button.get()) b->transform().localScale = scale;
}

// Can run again on the same scene: it puts back what ContinueStart changed, such as isPlaying, the
// overlay and the play button, and its subscriptions tolerate a repeat.
void GameScene::Init() {
    UnitPurchase(*this).Init();
    const User& user = User::Instance();
    isPlaying = false;
    SetGroupInteractable(true);
    ScreenWidgets::SetShown(levelBg, true);

    ScreenNavigation(*this).ListenToNotices();
    ScreenNavigation(*this).WireButtons();
    ScreenWidgets::SetShown(quaBox, false);

    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(false);
    // The stored level counts from 0, so a stored 0 is shown as 1.
    if (engine::Text* label = txtLevel.get())
        label->SetKey("battle.level", {std::to_string(User::Instance()[ItemID::PlayingLevel] + 1)});
    if (engine::Text* gold = txtGold.get()) gold->text = NumberUtils::ToKMB(user[ItemID::Gold]);
    ScreenWidgets::SetShown(extraMeele, false);
    ScreenWidgets::SetShown(extraRange, false);
    if (GameObject* note = noteBG.get()) note->SetActive(true);
    ScreenWidgets::SetShown(btnPlay, true);

    Refresh();
    // Each handler is removed before it is added, so a second Init doesn't leave it subscribed
    // twice and run Refresh twice for one change.
    GameEvent::OnGameStateChanged.Remove(this, &GameScene::OnGameStateChanged);
    GameEvent::OnGameStateChanged.Add(this, &GameScene::OnGameStateChanged);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameScene::Refresh);
    GameEvent::OnDoiHinhChanged.Add(this, &GameScene::Refresh);
    GameEvent::OnItemChanged.Remove(this, &GameScene::OnItemChanged);
    GameEvent::OnItemChanged.Add(this, &GameScene::OnItemChanged);
    GameEvent::OnPopupChanged.Remove(this, &GameScene::OnPopupChanged);
    GameEvent::OnPopupChanged.Add(this, &GameScene::OnPopupChanged);

    GetInAppButtonAnim();
    // Up to a stored level of 3, shown as 4, the two buy buttons take over the placement of their
    // anchors; a missing button, rect or anchor is passed over.
    if (user[ItemID::PlayingLevel] <= 3) {
        const std::pair<engine::Ref<engine::Button>, engine::Ref<engine::RectTransform>> moves[] = {
            {btnBuyMeele, btnMeleePos}, {btnBuyRange, btnRangePos}};
        for (const auto& [button, anchor] : moves)
            if (engine::Button* b = button.get())
                if (auto* rect = b->gameObject().GetComponent<engine::RectTransform>(); rect && anchor)
                    BattleScreenUi::CopyPlacement(*anchor.get(), *rect);
    }
    // The values the screen now stands for are recorded before ready_ is set; otherwise the first
    // LateUpdate would see a difference and fit again.
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    fittedInset_ = BattleScreenUi::BottomInset();
    if (engine::Camera* camera = GameCamera.get()) {
        BattleScreenUi::CenterBoard(*camera);
        // The skills' pictures are rasterised while the board waits, not as they first appear.
        if (show_skill && (PauseSkillUnlocked() || SkillUnlocked(ItemID::ICE)))
            SkillTemplates::PrepareTextures(*camera);
    }
    ready_ = true;
    engine::Log::Info("GameScene ready");
}

// Compares the window and the banner with the last fit instead of waiting for an event. Until Init
// has set ready_ there is no fit to compare with.
void GameScene::LateUpdate() {
    // A new window size, or a banner come or gone (the ads load it, a purchase takes it away).
    if (ready_ && (engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_ ||
                   BattleScreenUi::BottomInset() != fittedInset_))
        FitToScreen();
}

void GameScene::FitToScreen() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // Recorded first, so that even the early return below counts as handled and LateUpdate doesn't
    // call again on the next frame.
    fittedWidth_ = width;
    fittedHeight_ = height;
    fittedInset_ = BattleScreenUi::BottomInset();
    if (engine::GameObject* buttons = btnGroup.get())
        if (auto* rect = buttons->GetComponent<engine::RectTransform>())
            BattleScreenUi::LeaveBannerRoom(*rect);
    // A window without area has no usable proportions, so canvas and camera keep their last fit.
    // When a real size returns, it differs from the recorded one and brings LateUpdate back here.
    if (width <= 0 || height <= 0) return;
    if (engine::Canvas* canvas = screenCanvas.get())
        canvas->matchWidthOrHeight = BattleScreenUi::CanvasMatch(width, height);
    if (engine::Camera* camera = GameCamera.get()) {
        camera->orthographicSize =
            GameManager::CameraSize(width, height, BattleScreenUi::EditorCameraSize(width, height));
        BattleScreenUi::CenterBoard(*camera);
    }
}

void GameScene::Refresh() {
    const GameManager* manager = GameManager::Instance();
    // On a bonus level the play and buying buttons go, and the return keeps the two helpers below
    // from showing them again.
    if (manager && manager->isLevelBonus) {
        if (engine::Text* label = txtLevel.get()) label->SetKey("battle.bonus_level");
        ScreenWidgets::SetShown(noteBG, false);
        for (const auto& button : {btnBuyMeele, btnBuyRange, btnPlay, btnInAppMelee, btnInAppRange})
            ScreenWidgets::SetShown(button, false);
        return;
    }
    // The purchase refresh goes first because its answer decides how the offer buttons are shown.
    const bool room = UnitPurchase(*this).Refresh();
    ScreenOffers(*this).ShowOfferButtons(room);
}

void GameScene::OnItemChanged(ItemID id, int value) {
    // The new value comes with the event, so the profile isn't read again. While a bonus level is
    // played the label keeps its own title.
    if (id == ItemID::PlayingLevel && !GameManager::isPlayLevelBonus)
        if (engine::Text* label = txtLevel.get())
            label->SetKey("battle.level_changed", {std::to_string(value + 1)});
    if (id == ItemID::Gold) {
        if (engine::Text* gold = txtGold.get()) {
            gold->text = NumberUtils::ToKMB(value);
            BattleScreenUi::Pop(gold->gameObject());
        }
        Refresh();
    }
}

void GameScene::OnGameStateChanged(GameState state) {
    if (state == GameState::Playing) PlayHideUI();
}

void GameScene::OnPopupChanged(int) {}

void GameScene::PlayHideUI() {
    // The pre-battle interface slides off its edges of the screen and fades.
    const std::pair<engine::Ref<engine::RectTransform>, float> parts[] = {{hudTop, 1}, {hudBottom, -1}};
    for (const auto& [ref, direction] : parts) {
        engine::RectTransform* rect = ref.get();
        if (!rect) continue;
        // The sign turns one shift into two: 260 is added to y for the top part and taken from it
        // for the bottom one.
        engine::UiTweens::MoveAnchored(*rect, rect->anchoredPosition + engine::Vec2{0, direction * 260},
                                       0.35f)
            .SetEase(engine::Ease::InBack);
        if (auto* group = rect->gameObject().GetComponent<engine::CanvasGroup>()) {
            // Input stops at once, not at the end of the fade, so a button can't be pressed while
            // it slides away.
            group->blocksRaycasts = false;
            engine::UiTweens::Fade(*group, 0, 0.35f);
        }
    }
}

LevelPrefab* GameScene::map() const {
    const GameManager* manager = GameManager::Instance();
    return manager ? manager->map() : nullptr;
}

Slot* GameScene::GetAvailableSlot() { return UnitPurchase::GetAvailableSlot(); }
Slot* GameScene::GetAvailableMeleeSlot() { return UnitPurchase::GetAvailableMeleeSlot(); }
Slot* GameScene::GetAvailableRangeSlot() { return UnitPurchase::GetAvailableRangeSlot(); }

// The helper lives for one call, so nothing it stores in itself outlasts the press.
void GameScene::OnBuyMeele() { UnitPurchase(*this).BuyWithGold(UnitPurchase::Kind::Meele); }
void GameScene::OnBuyRange() { UnitPurchase(*this).BuyWithGold(UnitPurchase::Kind::Range); }
void GameScene::OnBuyAdsMeele() { UnitPurchase(*this).BuyWithVideo(UnitPurchase::Kind::Meele); }
void GameScene::OnBuyAdsRange() { UnitPurchase(*this).BuyWithVideo(UnitPurchase::Kind::Range); }
void GameScene::ClaimMeele() { UnitPurchase(*this).Claim(UnitPurchase::Kind::Meele); }
void GameScene::ClaimRange() { UnitPurchase(*this).Claim(UnitPurchase::Kind::Range); }

void GameScene::QuaBay() { ScreenOffers(*this).QuaBay(); }
void GameScene::QuaOnClick() { ScreenNavigation::Open(PopupID::PopupConQua); }
void GameScene::QuaBoxOnClick() { QuaOnClick(); }

const CharacterData* GameScene::FindInappUnitID(const std::vector<CharacterData>& list, ItemID currentMaxID) {
    return ScreenOffers::FindInappUnitID(list, currentMaxID);
}
void GameScene::GetInAppButtonAnim() { ScreenOffers(*this).GetInAppButtonAnim(); }
engine::SkeletonGraphic* GameScene::ShowHeroGraphic(ItemID heroID, AnimID animID, GameObject& parent) {
    return ScreenOffers::ShowHeroGraphic(heroID, animID, parent);
}
void GameScene::OnInAppMelee() { ScreenNavigation::Open(InAppBuyUnitRequest{.unit = inAppMeleeData}); }
void GameScene::OnInAppRange() { ScreenNavigation::Open(InAppBuyUnitRequest{.unit = inAppRangeData}); }
void GameScene::OnBuyAdsRemove() { ScreenOffers(*this).OnBuyAdsRemove(); }

void GameScene::OnShop() { ScreenNavigation::Open(PopupID::PopupShop); }
void GameScene::OnCard() { ScreenNavigation::Open(PopupID::PopupCard); }

void GameScene::OnHero() { ScreenNavigation::Open(PopupID::PopupHero); }
void GameScene::OnOpenCollection() { ScreenNavigation::Open(PopupID::PopupCollection); }
void GameScene::OnSetting() { ScreenNavigation::Open(PopupID::PopupSetting); }
void GameScene::OnCheat() { ScreenNavigation::Open(PopupID::PopupCheat); }
void GameScene::OnNoticeCard() { ScreenNavigation(*this).ShowCardNotice(); }
void GameScene::OnNoticeCollection() { ScreenNavigation(*this).ShowCollectionNotice(); }
void GameScene::OnNoticeShop() { ScreenNavigation(*this).ShowShopNotice(); }

// Goes by the number of dots and, through SetDot, also hides the boss icon of the same index; an
// icon beyond the last dot is left as it is.
void GameScene::ResetColor() {
    for (size_t i = 0; i < bgBall.size(); ++i) SetDot(static_cast<int>(i), nextNote, false);
}

void GameScene::SetDot(int index, const std::string& picture, bool bossShown, const std::string& icon) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // The two lists are checked separately, so an index may have a dot without a boss icon, or the
    // reverse.
    if (i < bgBall.size())
        if (engine::Image* dot = bgBall[i].get()) dot->picture = picture;
    if (i < bossesIcon.size())
        if (engine::Image* boss = bossesIcon[i].get()) {
            boss->gameObject().SetActive(bossShown);
            if (bossShown && !icon.empty()) boss->picture = icon;
        }
}

void GameScene::ShowButtonGroup(bool shown) {
    if (GameObject* group = btnGroup.get())
        if (group->activeSelf() != shown) group->SetActive(shown);
    // The developer button stays before the battle, so a tester can bring back the interface the
    // panel hid; it goes while the battle plays (a popup closing then would hand the board back to
    // Prepare mid-battle). A player's build has none.
    const bool cheatShown = ML_DEVELOPER && !isPlaying;
    if (engine::Button* cheat = btnCheat.get())
        if (cheat->gameObject().activeSelf() != cheatShown) cheat->gameObject().SetActive(cheatShown);
}

// Locks in two ways: the play button itself, and the group's raycasts for what lies under it. The
// flag is stored even when the widgets are missing.
void GameScene::SetGroupInteractable(bool interactable) {
    groupInteractable = interactable;
    if (engine::Button* play = btnPlay.get()) play->interactable = interactable;
    if (GameObject* group = btnGroup.get())
        if (auto* canvasGroup = group->GetComponent<engine::CanvasGroup>())
            canvasGroup->blocksRaycasts = interactable;
}

void GameScene::ShowMapBackground() {
    const bool noel = theme == Korvel::Core::Theme::Noel;
    const std::vector<std::string>& sprites = noel ? mapsBgNoel : mapsBGSprite;
    const std::int32_t index = User::Instance().MapIndex();
    if (SpriteRenderer* bg = mapBG.get()) {
        // The sign is tested before the cast, as a negative index would turn into a huge size_t.
        // With six pictures 0 to 5 pass; outside that range, or with an empty name, the background
        // is switched off rather than left on the previous map.
        const bool has = index >= 0 && static_cast<size_t>(index) < sprites.size() && !sprites[index].empty();
        bg->gameObject().SetActive(has);
        if (has) bg->picture = sprites[static_cast<size_t>(index)];
    }
}

void GameScene::OnStart() {
    SoundManager::Play("BtnClick");
    // Refused before anything is locked, so the buttons stay usable.
    if (GameManager::RefuseBrokenBattle()) return;
    // The check may last several frames, and a second press meanwhile would start the battle
    // twice. The lock is lifted here only when the check fails.
    SetGroupInteractable(false);
    const GameManager* manager = GameManager::Instance();
    if (check_internet && !(manager && manager->isLevelBonus)) {
        StartCoroutine(checkInternetConnection([this](bool ok) {
            if (ok) return ContinueStart();
            PopupDoor::NoticeOf(kConnectionError, kConnectionText);
            SetGroupInteractable(true);
        }));
        return;
    }
    ContinueStart();
}

// Sends one request and hands the callback its outcome, good or bad. The callback is taken by
// value so that it lives in the routine's own frame across the wait.
engine::Routine GameScene::checkInternetConnection(std::function<void(bool)> callback) {
    engine::HttpRequest request;
    request.url = connectionCheckUrl;
    request.connectTimeout = std::chrono::milliseconds(kConnectTimeoutMs);
    request.totalTimeout = std::chrono::milliseconds(kTotalTimeoutMs);
    request.maxResponseBytes = 64 * 1024;  // the answer is only looked at for success
    engine::HttpResponse response = engine::HttpClient::Main().Send(std::move(request));
    // The response is a local of the routine, so the lambda's reference stays valid while the
    // routine is suspended.
    co_await engine::Wait::Until([&response] { return response.IsDone(); });
    if (!response.Ok()) engine::Log::Info("Connection check failed: " + response.Error());
    callback(response.Ok());
}

void GameScene::ContinueStart() {
    ScreenWidgets::SetShown(btnRemoveAds, false);
    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(true);
    // Set before the controller changes state, so whatever reacts to Playing finds the scene
    // already marked as in battle; ShowButtonGroup reads it to hide the developer button.
    isPlaying = true;
    if (SoundManager* sound = SoundManager::main()) sound->PlayMusic("Battle");
    if (GameManager* manager = GameManager::Instance()) manager->SetState(GameState::Playing);
    // The pre-battle interface hides while the battle runs.
    if (engine::Button* play = btnPlay.get()) play->gameObject().SetActive(false);
    if (GameObject* note = noteBG.get()) note->SetActive(false);
    if (show_skill) OpeningSkillCaster(*this).CastAll();
    // The units' opening pause: the skill cast last has set its length.
    BattleContext::waitDuration = waitDuration;
    // Raised last, so listeners run after the state change, the casts and the setting of the pause
    // length.
    GameEvent::OnStartGame.Invoke();
}

bool GameScene::SkillUnlocked(ItemID id) { return OpeningSkillCaster::SkillUnlocked(id); }
bool GameScene::PauseSkillUnlocked() { return OpeningSkillCaster::PauseSkillUnlocked(); }

engine::Rect GameScene::BattleView() const {
    if (const engine::Camera* camera = GameCamera.get()) return camera->WorldView();
    // Centred on the origin: x runs from -4.5 to 4.5 and y from -8 to 8.
    return {-4.5f, -8, 9, 16};  // a phone's view, for a scene built without its camera
}

void GameScene::PlaySkillCAB(ItemID id) { OpeningSkillCaster(*this).PlaySkillCAB(id); }
void GameScene::PlaySkillGUN(ItemID id) { OpeningSkillCaster(*this).PlaySkillGUN(id); }
void GameScene::PlaySkillBALL(ItemID id) { OpeningSkillCaster(*this).PlaySkillBALL(id); }
// A routine of the screen itself, so that it stops with the screen (clang 14 cannot instrument a
// routine that is a static function for the fuzz builds, which would be the caster's form).
engine::Routine GameScene::WaitForStart(float duration) {
    // The ICE skill runs in steps: after this delay the strike appears, 0.25 seconds later it
    // deals damage, and 0.6 seconds after that the stun follows, 0.85 seconds behind the strike.
    co_await engine::Wait::Seconds(duration);
    if (!SkillUnlocked(ItemID::ICE)) co_return;
    SoundManager::Play("Wind");
    const engine::Vec3 at = OpeningSkills::World(OpeningSkills::kIceEmit);
    skillCasts.push_back({ItemID::ICE, at, {}, nullptr, OpeningSkillCaster::SkillDmg(ItemID::ICE)});
    ContentPoolable::Emit(ItemID::Skill_ICE_Hit, at);  // the strike's look; the damage is dealt here
    // Units killed or pooled meanwhile read as none.
    std::vector<Vestrel::GameCore::ContentRef<MainCharacter>> frozen;
    // The targets are fixed as the strike appears, so an enemy that arrives during the waits is
    // neither hurt nor stunned.
    for (MainCharacter* unit : OpeningSkills::LivingEnemies()) frozen.emplace_back(unit);
    std::vector<size_t> stunned;
    stunned.reserve(frozen.size() / 2);  // drawn later, in the thick of the opening
    co_await engine::Wait::Seconds(0.25f);
    const std::int32_t dmg = OpeningSkillCaster::SkillDmg(ItemID::ICE);
    for (const auto& ref : frozen)
        if (MainCharacter* unit = ref.get()) unit->GetHitBySkill(dmg, AnimDirection::Len, ItemID::None, {});
    co_await engine::Wait::Seconds(0.6f);
    // Draws positions by the list's full size, units lost since included, so a drawn position may
    // turn out empty; the loop below skips it and draws no other.
    OpeningSkills::IceStunIndices(frozen.size(), stunned);
    SoundManager::Play("ICE");
    for (size_t i : stunned)
        if (MainCharacter* unit = frozen[i].get())
            if (auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
                controller && controller->stunTask)
                controller->AddTriggerTask(controller->stunTask);
}

// Creates the camera and background before the content registry, and the scene with its controller
// near the end, because these two are given pointers to what was made earlier.
void GameScene::Build(engine::Scene&) {
    engine::SortingLayers::Define(
        {"Background", "Default", "Board", "Character", "Effect", "UI", "Foreground"});

    GameObject& cameraObject = GameObject::Create("GameCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::Hex(0x20304A);

    GameObject& background = GameObject::Create("MapBG");
    auto& bg =
        background.AddComponent<SpriteRenderer>("art/maps/mapBG_1.svg", Vec2{BattleScreenUi::kMapWidth, 0});
    bg.SetSortingLayer("Background");

    BuildArenaWalls();

    GameObject& registry = GameObject::Create("Content");
    // Slots, units, merge effects and hints are gathered in one list that is then moved into the
    // pool, so a further kind of pooled object has to be added before that move.
    std::vector<Vestrel::GameCore::ContentEntry> entries{{{"Slot_0", Slot::BuildTemplate}, "board/slot"}};
    for (auto& entry : UnitTemplates::Entries(unitOptions)) entries.push_back(std::move(entry));
    for (auto& entry : MergeFx::Entries()) entries.push_back(std::move(entry));
    entries.push_back(CanMergeFx::Entry());
    registry.AddComponent<Vestrel::GameCore::ContentPoolable>(std::move(entries));

    GameObject& sceneObject = GameObject::Create("GameScene");
    auto& scene = sceneObject.AddComponent<GameScene>();
    scene.GameCamera = &camera;
    scene.UICamera = &camera;
    scene.mapBG = &bg;
    // Comes after the camera and background pointers are set, since it is handed the scene they
    // belong to.
    BattleScreenUi::Build(scene);
    auto& manager = sceneObject.AddComponent<GameManager>();
    manager.mainCamera = &camera;
    manager.mergeLine = &MergeLine::Create();
    InputManager::Create(&camera);
}
