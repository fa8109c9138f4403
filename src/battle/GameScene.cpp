#include "battle/GameScene.h"

#include <algorithm>

#include "battle/BattleScreenUi.h"
#include "battle/CanMergeFx.h"
#include "battle/ConQua.h"
#include "battle/GameManager.h"
#include "battle/GridCreator.h"
#include "battle/InputManager.h"
#include "battle/LevelBonusPrefab.h"
#include "battle/LevelPrefab.h"
#include "battle/MapManager.h"
#include "battle/MenuScene.h"
#include "battle/MergeFx.h"
#include "battle/MergeLine.h"
#include "battle/NoticeRules.h"
#include "battle/OpeningSkills.h"
#include "battle/Slot.h"
#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "core/PhysicsLayers.h"
#include "core/PopupDoor.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/ItemID.h"
#include "data/ItemType.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
#include "profile/BuyManager.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "units/BaseCharacterController.h"
#include "units/BattleContext.h"
#include "units/CharacterStunTask.h"
#include "units/DmgItem.h"
#include "units/NumberUtils.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/SkillTemplates.h"
#include "units/Skill_BALL.h"
#include "units/SpineGraphicUtils.h"
#include "units/UnitTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::UiFactory;
using engine::Vec2;
using Vestrel::GameCore::ContentPoolable;

namespace {
constexpr float kBoardCenterY = -0.9f;
constexpr float kHalfGap = 0.35f;  // the lane between the two halves of the board
constexpr const char* kConnectionError = "Connection Error";
constexpr const char* kConnectionText = "Plase check your internet connection to continue playing";
constexpr const char* kVideoNoticeTitle = "RETRY";
constexpr const char* kVideoNoticeText = "Video Ads not available";

std::vector<std::string> Sprites(std::initializer_list<ItemID> ids) {
    std::vector<std::string> out;
    for (ItemID id : ids) out.emplace_back(SpriteManager::Instance().GetSprite(id, 0).value_or(""));
    return out;
}

std::string LevelText(const char* prefix, int level) { return prefix + std::to_string(level + 1); }

// The walls round the board that the BALL skill bounces off. The bottom one stays open so the ball
// can roll in from below; the ball closes them all at its first bounce and opens them to leave.
void BuildArenaWalls() {
    constexpr float thick = 1.f, half = GameScene::kSlotSize / 2;
    const Vec2 low = GameScene::SlotCenter(0, 0);
    const Vec2 high = GameScene::SlotCenter(GameScene::kColumns - 1, GameScene::kRows - 1);
    const float left = low.x - half, right = high.x + half, bottom = low.y - half, top = high.y + half;
    const Vec2 middle{(left + right) / 2, (bottom + top) / 2};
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

std::string SpriteOf(ItemID id) {
    return std::string(SpriteManager::Instance().GetSprite(id, 0).value_or(""));
}

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* t = ref.get()) t->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<GameObject>& ref, bool shown) {
    if (GameObject* object = ref.get()) object->SetActive(shown);
}

template <class Handler>
void Wire(const engine::Ref<engine::Button>& ref, Handler handler) {
    if (engine::Button* button = ref.get()) {
        button->onClick.Clear();
        button->onClick.Add(handler);
    }
}

bool InFormation(int2 pos) {
    const std::vector<int2>& taken = User::Instance().doiHinh().quanSlots;
    return std::find(taken.begin(), taken.end(), pos) != taken.end();
}

// The lowest tier of a kind: the unit the buy button sells.
ItemID FirstTier(const std::vector<CharacterData>& list, ItemID fallback) {
    const auto lowest = std::min_element(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return a.mergeOrder < b.mergeOrder; });
    return lowest != list.end() ? lowest->id : fallback;
}

// A navigation press: the click, then the popup (through the door until the popups exist).
void OpenFromButton(PlainPopup popup) {
    SoundManager::Play("BtnClick");
    PopupDoor::Open(popup);
}
void OpenFromButton(const InAppBuyUnitRequest& offer) {
    SoundManager::Play("BtnClick");
    PopupDoor::Open(offer);
}

// The tutorial's landing slots of the first two battles.
constexpr int2 kTutorialMeelePos{2, 0}, kTutorialRangePos{0, 0};
}  // namespace

Vec2 GameScene::SlotCenter(int column, int row) {
    const float x = (column - (kColumns - 1) / 2.f) * kSlotSize;
    const float rowFromMiddle = row - (kRows - 1) / 2.f;
    const float y = kBoardCenterY + rowFromMiddle * kSlotSize + (row >= kRows / 2 ? kHalfGap : -kHalfGap);
    return {x, y};
}

GameScene::GameScene() {
    sceneName = Korvel::Core::SceneName::GameScene;
    mapsBGSprite = Sprites({ItemID::mapBG_1, ItemID::mapBG_2, ItemID::mapBG_3, ItemID::mapBG_4,
                            ItemID::mapBg_5, ItemID::mapBg_6});
    mapsBgNoel = Sprites({ItemID::mapBG_Noel, ItemID::mapBG_1, ItemID::mapBG_3, ItemID::mapBG_4,
                          ItemID::mapBg_5, ItemID::mapBg_6});
}

GameScene* GameScene::main() { return dynamic_cast<GameScene*>(BaseScene::Instance()); }

void GameScene::Start() {
    CommonStart();
    QuaBay();
    PlaceForScreen();
    // The card screen opens by itself once, at the level where the first skill can be unlocked.
    const SkillInfo* cab = SkillTable::Find(ItemID::CAB);
    User& user = User::Instance();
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
    const bool veryLong = width > 0 && static_cast<float>(height) / static_cast<float>(width) >= 2.1f;
    std::vector<engine::Ref<engine::Button>> scaled;
    if (MenuScene::IsTablet() || veryLong) scaled = {btnBuyMeele, btnPlay, btnBuyRange};
    if (veryLong) scaled.insert(scaled.end(), {btnInAppMelee, btnInAppRange});
    for (const auto& button : scaled)
        if (engine::Button* b = button.get()) b->transform().localScale = scale;
}

void GameScene::Init() {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    meeleID = FirstTier(units.meelesMergerOrder, ItemID::Danh_Gan_1);
    rangeID = FirstTier(units.rangesMergerOrder, ItemID::Danh_Xa_1);
    User& user = User::Instance();
    meeleGold = user.GoldBuyMeele();
    rangeGold = user.GoldBuyRange();
    isPlaying = false;
    SetGroupInteractable(true);
    SetShown(levelBg, true);

    if (show_skill) {
        OnNoticeCard();
        GameEvent::OnCardNotice.Remove(this, &GameScene::OnNoticeCard);
        GameEvent::OnCardNotice.Add(this, &GameScene::OnNoticeCard);
    }
    OnNoticeCollection();
    GameEvent::OnCollectionNotice.Remove(this, &GameScene::OnNoticeCollection);
    GameEvent::OnCollectionNotice.Add(this, &GameScene::OnNoticeCollection);
    OnNoticeShop();
    GameEvent::OnShopNotice.Remove(this, &GameScene::OnNoticeShop);
    GameEvent::OnShopNotice.Add(this, &GameScene::OnNoticeShop);

    WireButtons();
    SetShown(quaBox, false);

    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(false);
    if (engine::Text* label = txtLevel.get())
        label->text = LevelText("LEVEL ", User::Instance()[ItemID::PlayingLevel]);
    if (engine::Text* gold = txtGold.get()) gold->text = NumberUtils::ToKMB(user[ItemID::Gold]);
    SetShown(extraMeele, false);
    SetShown(extraRange, false);
    if (GameObject* note = noteBG.get()) note->SetActive(true);
    SetShown(btnPlay, true);

    Refresh();
    GameEvent::OnGameStateChanged.Remove(this, &GameScene::OnGameStateChanged);
    GameEvent::OnGameStateChanged.Add(this, &GameScene::OnGameStateChanged);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameScene::Refresh);
    GameEvent::OnDoiHinhChanged.Add(this, &GameScene::Refresh);
    GameEvent::OnItemChanged.Remove(this, &GameScene::OnItemChanged);
    GameEvent::OnItemChanged.Add(this, &GameScene::OnItemChanged);
    GameEvent::OnPopupChanged.Remove(this, &GameScene::OnPopupChanged);
    GameEvent::OnPopupChanged.Add(this, &GameScene::OnPopupChanged);

    GetInAppButtonAnim();
    if (user[ItemID::PlayingLevel] <= 3) {
        const std::pair<engine::Ref<engine::Button>, engine::Ref<engine::RectTransform>> moves[] = {
            {btnBuyMeele, btnMeleePos}, {btnBuyRange, btnRangePos}};
        for (const auto& [button, anchor] : moves)
            if (engine::Button* b = button.get())
                if (auto* rect = b->gameObject().GetComponent<engine::RectTransform>(); rect && anchor)
                    BattleScreenUi::CopyPlacement(*anchor.get(), *rect);
    }
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    if (engine::Camera* camera = GameCamera.get()) {
        BattleScreenUi::CenterBoard(*camera);
        // The skills' pictures are rasterised while the board waits, not as they first appear.
        if (show_skill && (PauseSkillUnlocked() || SkillUnlocked(ItemID::ICE)))
            SkillTemplates::PrepareTextures(*camera);
    }
    ready_ = true;
    engine::Log::Info("GameScene ready");
}

void GameScene::LateUpdate() {
    if (ready_ && (engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_))
        FitToScreen();
}

void GameScene::FitToScreen() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    fittedWidth_ = width;
    fittedHeight_ = height;
    if (width <= 0 || height <= 0) return;
    if (engine::Canvas* canvas = screenCanvas.get())
        canvas->matchWidthOrHeight = BattleScreenUi::CanvasMatch(width, height);
    if (engine::Camera* camera = GameCamera.get()) {
        camera->orthographicSize =
            GameManager::CameraSize(width, height, BattleScreenUi::EditorCameraSize(width, height));
        BattleScreenUi::CenterBoard(*camera);
    }
}

void GameScene::WireButtons() {
    const std::pair<engine::Ref<engine::Button>, void (GameScene::*)()> handlers[] = {
        {btnPlay, &GameScene::OnStart},
        {btnSetting, &GameScene::OnSetting},
        {btnCard, &GameScene::OnCard},
        {btnRemoveAds, &GameScene::OnBuyAdsRemove},
        {conQuaLeft, &GameScene::QuaOnClick},
        {conQuaRight, &GameScene::QuaOnClick},
        {quaBox, &GameScene::QuaBoxOnClick},
        {btnCheat, &GameScene::OnCheat},
        {btnInAppMelee, &GameScene::OnInAppMelee},
        {btnInAppRange, &GameScene::OnInAppRange},
        {btnCollection, &GameScene::OnOpenCollection},
        {btnShop, &GameScene::OnShop}};
    for (const auto& entry : handlers) {
        void (GameScene::*handler)() = entry.second;  // clang 14 cannot capture a structured binding
        Wire(entry.first, [this, handler] { (this->*handler)(); });
    }
    const User& user = User::Instance();
    SetShown(btnRemoveAds, user[ItemID::RemoveAds] <= 0 && user[ItemID::IAP_Count] <= 0);
}

void GameScene::Refresh() {
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->isLevelBonus) {
        if (engine::Text* label = txtLevel.get()) label->text = "奖励关卡";
        SetShown(noteBG, false);
        for (const auto& button : {btnBuyMeele, btnBuyRange, btnPlay, btnInAppMelee, btnInAppRange})
            SetShown(button, false);
        return;
    }
    const User& user = User::Instance();
    meeleGold = user.ThuaSlotMeeleAds() > 0 ? 0 : user.GoldBuyMeele();
    rangeGold = user.ThuaSlotRangeAds() > 0 ? 0 : user.GoldBuyRange();
    // The same answer as GetAvailableSlot, without a random draw at every refresh.
    const bool room = GetAvailableMeleeSlot() != nullptr;
    if (user.IsCompletedTutID(TutID::Level2) || !tutorialHandlesBuyButtons) {
        SetShown(btnBuyMeele, room);
        SetShown(btnBuyRange, room);
    }
    ShowBuyButton(Kind::Meele);
    ShowBuyButton(Kind::Range);
    const bool offers = room && user[ItemID::PlayingLevel] >= levelShowInApp;
    SetShown(btnInAppMelee, offers);
    SetShown(btnInAppRange, offers);
}

void GameScene::ShowBuyButton(Kind kind) {
    const bool meele = kind == Kind::Meele;
    const std::int32_t price = meele ? meeleGold : rangeGold;
    const bool video = User::Instance()[ItemID::Gold] < price;
    if (engine::Image* icon = (meele ? iconMeele : iconRange).get())
        icon->picture = SpriteOf(meele ? meeleID : rangeID);
    if (engine::Image* icon = (meele ? iconPiceMeele : iconPiceRange).get())
        icon->picture = SpriteOf(video ? ItemID::Ads : ItemID::Gold);
    if (engine::Text* label = (meele ? txtGoldMeele : txtGoldRange).get())
        label->text = video ? "FREE" : NumberUtils::ToKMB(price);
    SetShown(meele ? extraMeele : extraRange, video);
    if (engine::Image* plate = (meele ? plateMeele : plateRange).get())
        plate->picture = video ? BattleScreenUi::kVideoPlate : BattleScreenUi::kGoldPlate;
    if (meele)
        Wire(btnBuyMeele, [this, video] { video ? OnBuyAdsMeele() : OnBuyMeele(); });
    else
        Wire(btnBuyRange, [this, video] { video ? OnBuyAdsRange() : OnBuyRange(); });
}

void GameScene::OnItemChanged(ItemID id, int value) {
    if (id == ItemID::PlayingLevel && !GameManager::isPlayLevelBonus)
        if (engine::Text* label = txtLevel.get()) label->text = LevelText("Level ", value);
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
        engine::UiTweens::MoveAnchored(*rect, rect->anchoredPosition + engine::Vec2{0, direction * 260},
                                       0.35f)
            .SetEase(engine::Ease::InBack);
        if (auto* group = rect->gameObject().GetComponent<engine::CanvasGroup>()) {
            group->blocksRaycasts = false;
            engine::UiTweens::Fade(*group, 0, 0.35f);
        }
    }
}

LevelPrefab* GameScene::map() const { return map_.get(); }

Slot* GameScene::GetAvailableSlot() {
    std::vector<Slot*> free;
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && !InFormation(slot->position())) free.push_back(slot);
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

namespace {
// The free player slot whose row wins `better`, the first in board order among equal rows.
template <class Better>
Slot* FreeSlotBy(Better better) {
    Slot* best = nullptr;
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && !InFormation(slot->position()))
            if (!best || better(slot->position().y, best->position().y)) best = slot;
    return best;
}
}  // namespace

Slot* GameScene::GetAvailableMeleeSlot() { return FreeSlotBy(std::greater<>()); }
Slot* GameScene::GetAvailableRangeSlot() { return FreeSlotBy(std::less<>()); }

void GameScene::OnBuyMeele() { BuyWithGold(Kind::Meele); }
void GameScene::OnBuyRange() { BuyWithGold(Kind::Range); }
void GameScene::OnBuyAdsMeele() { BuyWithVideo(Kind::Meele); }
void GameScene::OnBuyAdsRange() { BuyWithVideo(Kind::Range); }
void GameScene::ClaimMeele() { Claim(Kind::Meele); }
void GameScene::ClaimRange() { Claim(Kind::Range); }

void GameScene::BuyWithGold(Kind kind) {
    SoundManager::Play("BtnClick");
    const bool meele = kind == Kind::Meele;
    if (GameManager::RefuseBuying(meele ? meeleID : rangeID)) return;  // before anything is paid
    // The screen offers buying only with room; a press that races a full board pays nothing.
    if (!(meele ? GetAvailableMeleeSlot() : GetAvailableRangeSlot())) {
        engine::Log::Warning("No free slot: nothing bought");
        return;
    }
    // The gold, the next price and the unit on the board reach the file in one save.
    const User::SaveScope purchase;
    User& user = User::Instance();
    user.Add(ItemID::Gold, -std::int64_t{meele ? meeleGold : rangeGold});
    if (meele) {
        if (user.ThuaSlotMeeleAds() == 0)
            user.SetGoldBuyMeele(user.GoldBuyMeele() + UserData::GoldInc);
        else
            user.SetThuaSlotMeeleAds(0);
    } else {
        if (user.ThuaSlotRangeAds() == 0)
            user.SetGoldBuyRange(user.GoldBuyRange() + UserData::GoldInc);
        else
            user.SetThuaSlotRangeAds(0);
    }
    Claim(kind);
}

void GameScene::BuyWithVideo(Kind kind) {
    if (GameManager::RefuseBuying(kind == Kind::Meele ? meeleID : rangeID)) return;
    User::Instance().SetIsWatchAdsBuyUnit(true);
    SoundManager::Play("BtnClick");
    // The video ends later, from the frame loop: the screen may be gone by then.
    engine::Ref<GameScene> self(this);
    VideoAds::ShowVideoReward(
        AdLocation::BuyMeele,
        [self, kind] {
            if (GameScene* screen = self.get()) {
                const User::SaveScope answer;  // both units (or the spares owed) in one save
                screen->Claim(kind);
                screen->Claim(kind);
            }
        },
        [] { PopupDoor::Notice(kVideoNoticeTitle, kVideoNoticeText); });
}

void GameScene::Claim(Kind kind) {
    const User::SaveScope claim;
    const bool meele = kind == Kind::Meele;
    User& user = User::Instance();
    Slot* slot = meele ? GetAvailableMeleeSlot() : GetAvailableRangeSlot();
    if (!slot) {
        if (user.IsWatchAdsBuyUnit()) {
            if (meele)
                user.SetThuaSlotMeeleAds(user.ThuaSlotMeeleAds() + 1);
            else
                user.SetThuaSlotRangeAds(user.ThuaSlotRangeAds() + 1);
            user.SetIsWatchAdsBuyUnit(false);
            Refresh();  // the owed unit makes the next one free
        } else {
            engine::Log::Warning("No free slot for a bought unit");
        }
        return;
    }
    int2 pos = slot->position();
    const int2 tutorialPos = meele ? kTutorialMeelePos : kTutorialRangePos;
    if (!user.IsCompletedTutID(meele ? TutID::Level2 : TutID::Level1) && !InFormation(tutorialPos))
        pos = tutorialPos;
    SoundManager::Play("Spawn");
    const ItemID id = meele ? meeleID : rangeID;
    LevelPrefab* board = map();
    if (!board || !board->SpawnContent(id, pos, 1)) {
        engine::Log::Error("Bought unit " + ToString(id) + " could not stand on the board");
        return;
    }
    user.AddContentDoiHinh(id, pos);
}

void GameScene::QuaBay() {
    randomReward = engine::Random::Range(2, 5);
    quaGold = (User::Instance()[ItemID::PlayingLevel] * 200 + 1000) * randomReward;
    for (const auto& chest : {conQuaLeft, conQuaRight, quaBox}) SetShown(chest, false);
    if (GameManager::isWinning) return;
    SoundManager::Play("SpawnQua");
    randomIndex = engine::Random::Range(0, 100);
    const bool left = randomIndex <= 50;
    engine::Button* chest = (left ? conQuaLeft : conQuaRight).get();
    for (const auto& label : {left ? conQuaLeftText : conQuaRightText, quaBoxText})
        if (engine::Text* text = label.get()) text->text = NumberUtils::ToKMB(quaGold);
    if (!chest) return;
    if (auto* flight = chest->gameObject().GetComponent<ConQua>())
        flight->Fly();
    else
        chest->gameObject().SetActive(true);
}

void GameScene::QuaOnClick() { OpenFromButton(PopupID::PopupConQua); }

void GameScene::QuaBoxOnClick() { QuaOnClick(); }

const CharacterData* GameScene::FindInappUnitID(const std::vector<CharacterData>& list, ItemID currentMaxID) {
    if (list.empty()) return nullptr;
    const auto current = std::find_if(list.begin(), list.end(),
                                      [currentMaxID](const auto& data) { return data.id == currentMaxID; });
    const std::int32_t from = current != list.end() ? current->mergeOrder : 0;
    const std::int32_t top = std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
                                 return a.mergeOrder < b.mergeOrder;
                             })->mergeOrder;
    const std::int32_t wanted = std::min(from + 2, top);
    const auto offered = std::find_if(list.begin(), list.end(),
                                      [wanted](const auto& data) { return data.mergeOrder == wanted; });
    return offered != list.end() ? &*offered : nullptr;
}

void GameScene::GetInAppButtonAnim() {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    ItemID bestMeele = ItemID::None, bestRange = ItemID::None;
    std::int32_t meeleOrder = -1, rangeOrder = -1;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>(
             [](MainCharacter& u) { return u.characterSide == CharacterSide::Player && u.hp() > 0; })) {
        const CharacterData* data = units.Get(unit->id);
        if (!data) continue;
        if (ItemType::IsMeele(unit->id) && data->mergeOrder > meeleOrder) {
            bestMeele = unit->id;
            meeleOrder = data->mergeOrder;
        } else if (ItemType::IsRange(unit->id) && data->mergeOrder > rangeOrder) {
            bestRange = unit->id;
            rangeOrder = data->mergeOrder;
        }
    }
    if (bestRange == ItemID::None) bestRange = ItemID::Danh_Xa_1;
    if (bestMeele == ItemID::None) bestMeele = ItemID::Danh_Gan_1;
    inAppRangeData = FindInappUnitID(units.rangesMergerOrder, bestRange);
    inAppMeleeData = FindInappUnitID(units.meelesMergerOrder, bestMeele);
    inAppRangeID = inAppRangeData ? inAppRangeData->id : ItemID::None;
    inAppMeleeID = inAppMeleeData ? inAppMeleeData->id : ItemID::None;
    if (engine::RectTransform* parent = rangeTf.get(); parent && inAppRangeData)
        ShowHeroGraphic(inAppRangeID, AnimID::Victory, parent->gameObject());
    if (engine::RectTransform* parent = meleeTf.get(); parent && inAppMeleeData)
        ShowHeroGraphic(inAppMeleeID, AnimID::Victory, parent->gameObject());
}

engine::SkeletonGraphic* GameScene::ShowHeroGraphic(ItemID heroID, AnimID animID, GameObject& parent) {
    const std::int32_t skin = theme == Korvel::Core::Theme::Noel ? 2 : 1;
    engine::SkeletonGraphic* hero = SpineGraphicUtils::SpawnRandomAnim(heroID, skin, animID, parent, 1);
    if (!hero) return nullptr;
    engine::Transform& t = hero->transform();
    t.localRotation = 0;
    t.localScale = {-1.4f, 1.4f, 1.4f};  // mirrored: the hero faces into the screen
    hero->raycastTarget = true;
    return hero;
}

void GameScene::OnInAppMelee() { OpenFromButton(InAppBuyUnitRequest{.unit = inAppMeleeData}); }
void GameScene::OnInAppRange() { OpenFromButton(InAppBuyUnitRequest{.unit = inAppRangeData}); }

void GameScene::OnBuyAdsRemove() {
    SoundManager::Play("BtnClick");
    engine::Ref<GameScene> self(this);
    BuyManager::Instance().Buy(
        {{ItemID::pack_remove_ads, 0}}, {},
        [self](bool ok) {
            if (!ok) return;
            User& user = User::Instance();
            user.Add(ItemID::RemoveAds, 1);
            if (GameScene* screen = self.get()) SetShown(screen->btnRemoveAds, false);
        },
        AdLocation::RemoveAds);
}

void GameScene::OnShop() { OpenFromButton(PopupID::PopupShop); }
void GameScene::OnCard() { OpenFromButton(PopupID::PopupCard); }
void GameScene::OnOpenCollection() { OpenFromButton(PopupID::PopupCollection); }
void GameScene::OnSetting() { OpenFromButton(PopupID::PopupSetting); }
void GameScene::OnCheat() { OpenFromButton(PopupID::PopupCheat); }

void GameScene::OnNoticeCard() {
    SetShown(noticeCard, NoticeRules::CardNotice(User::Instance()[ItemID::PlayingLevel]));
}

void GameScene::OnNoticeCollection() { SetShown(noticeCollection, NoticeRules::CollectionNotice()); }

void GameScene::OnNoticeShop() {
    SetShown(shopNotice,
             NoticeRules::ShopNotice(User::Instance()[ItemID::PlayingLevel], NoticeRules::ShopVideosToday()));
}

void GameScene::ResetColor() {
    for (size_t i = 0; i < bgBall.size(); ++i) SetDot(static_cast<int>(i), nextNote, false);
}

void GameScene::SetDot(int index, const std::string& picture, bool bossShown, const std::string& icon) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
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
    // The developer button stands in for the interface the developer switch hides.
    if (engine::Button* cheat = btnCheat.get())
        if (cheat->gameObject().activeSelf() == shown) cheat->gameObject().SetActive(!shown);
}

void GameScene::SetGroupInteractable(bool interactable) {
    groupInteractable = interactable;
    if (engine::Button* play = btnPlay.get()) play->interactable = interactable;
    if (GameObject* group = btnGroup.get())
        if (auto* canvasGroup = group->GetComponent<engine::CanvasGroup>())
            canvasGroup->blocksRaycasts = interactable;
}

LevelPrefab* GameScene::SpawnBoard(bool levelBonus, std::int32_t level) {
    const bool noel = theme == Korvel::Core::Theme::Noel;
    const std::vector<std::string>& sprites = noel ? mapsBgNoel : mapsBGSprite;
    const std::int32_t index = User::Instance().MapIndex();
    if (SpriteRenderer* bg = mapBG.get()) {
        const bool has = index >= 0 && static_cast<size_t>(index) < sprites.size() && !sprites[index].empty();
        bg->gameObject().SetActive(has);
        if (has) bg->picture = sprites[static_cast<size_t>(index)];
    }
    Slot::InitAll();
    if (levelBonus) {
        map_.reset();
        return MapManager::SpawnLevelBonus(level);
    }
    map_ = MapManager::Spawn(level);
    return map_.get();
}

void GameScene::OnStart() {
    SoundManager::Play("BtnClick");
    if (GameManager::RefuseBrokenBattle()) return;
    SetGroupInteractable(false);
    const GameManager* manager = GameManager::Instance();
    if (check_internet && !(manager && manager->isLevelBonus)) {
        StartCoroutine(checkInternetConnection([this](bool ok) {
            if (ok) return ContinueStart();
            PopupDoor::Notice(kConnectionError, kConnectionText);
            SetGroupInteractable(true);
        }));
        return;
    }
    ContinueStart();
}

engine::Routine GameScene::checkInternetConnection(std::function<void(bool)> callback) {
    engine::HttpRequest request;
    request.url = connectionCheckUrl;
    request.connectTimeout = std::chrono::milliseconds(kConnectTimeoutMs);
    request.totalTimeout = std::chrono::milliseconds(kTotalTimeoutMs);
    request.maxResponseBytes = 64 * 1024;  // the answer is only looked at for success
    engine::HttpResponse response = engine::HttpClient::Main().Send(std::move(request));
    co_await engine::Wait::Until([&response] { return response.IsDone(); });
    if (!response.Ok()) engine::Log::Info("Connection check failed: " + response.Error());
    callback(response.Ok());
}

namespace {
std::int32_t SkillDmg(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill ? skill->GetSkillDmg() : 0;
}
}  // namespace

void GameScene::ContinueStart() {
    SetShown(btnRemoveAds, false);
    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(true);
    isPlaying = true;
    if (SoundManager* sound = SoundManager::main()) sound->PlayMusic("Battle");
    if (GameManager* manager = GameManager::Instance()) manager->SetState(GameState::Playing);
    // The pre-battle interface hides while the battle runs.
    if (engine::Button* play = btnPlay.get()) play->gameObject().SetActive(false);
    if (GameObject* note = noteBG.get()) note->SetActive(false);
    if (show_skill) {
        SkillTemplates::Stock(OpeningSkills::LivingEnemies().size());
        // Their numbers are rendered now, with the units' (GameManager::PrepareBattlePictures).
        std::vector<int> damages;
        for (ItemID id : {ItemID::CAB, ItemID::GUN, ItemID::BALL, ItemID::ICE})
            if (SkillUnlocked(id)) SkillTemplates::Damages(id, SkillDmg(id), damages);
        DmgItem::PrepareNumbers(damages);
        if (SkillUnlocked(ItemID::CAB)) PlaySkillCAB(ItemID::CAB);
        if (SkillUnlocked(ItemID::GUN)) PlaySkillGUN(ItemID::GUN);
        StartCoroutine(WaitForStart(1));
        if (SkillUnlocked(ItemID::BALL)) PlaySkillBALL(ItemID::BALL);
    }
    // The units' opening pause: the skill cast last has set its length.
    BattleContext::waitDuration = waitDuration;
    GameEvent::OnStartGame.Invoke();
}

bool GameScene::SkillUnlocked(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill && skill->unlocked;
}

bool GameScene::PauseSkillUnlocked() {
    return std::ranges::any_of(SkillTable::dictSkillsInfo, [](const SkillInfo& row) {
        // Skill_None heads the table but is not one of the card screen's skills.
        return row.id != ItemID::ICE && row.id != ItemID::Skill_None && SkillUnlocked(row.id);
    });
}

engine::Rect GameScene::BattleView() const {
    if (const engine::Camera* camera = GameCamera.get()) return camera->WorldView();
    return {-4.5f, -8, 9, 16};  // a phone's view, for a scene built without its camera
}

void GameScene::PlaySkillCAB(ItemID id) {
    MainCharacter* target = OpeningSkills::CabTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    const engine::Rect view = BattleView();
    const engine::Vec3 at{OpeningSkills::EnterX(OpeningSkills::kEmitX, view),
                          target->transform().position().y, 0};
    skillCasts.push_back({id, at, {}, target, SkillDmg(id)});
    auto* cab = dynamic_cast<SkillCAB*>(ContentPoolable::Emit(id, at));
    if (!cab) return;
    cab->entryX = OpeningSkills::World({OpeningSkills::kCabEntryX, 0, 0}).x;
    cab->exitX = OpeningSkills::LeaveX(OpeningSkills::kExitX, view);
    cab->SetData(skillCasts.back().dmg, waitDuration);
}

void GameScene::PlaySkillGUN(ItemID id) {
    MainCharacter* target = OpeningSkills::GunTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    const engine::Rect view = BattleView();
    const engine::Vec3 at{OpeningSkills::EnterX(OpeningSkills::kGunEmit.x, view),
                          OpeningSkills::GunRoadY(view), 0};
    skillCasts.push_back({id, at, target->BellyPosition(), target, SkillDmg(id)});
    auto* gun = dynamic_cast<SkillGUN*>(ContentPoolable::Emit(id, at));
    if (!gun) return;
    gun->exitX = OpeningSkills::LeaveX(OpeningSkills::kExitX, view);
    gun->SetData(skillCasts.back().dmg, skillCasts.back().aim, waitDuration);
}

void GameScene::PlaySkillBALL(ItemID id) {
    const OpeningSkills::BallShot shot = OpeningSkills::BallTarget();
    skillCasts.push_back(
        {id, OpeningSkills::World(shot.start), OpeningSkills::World(shot.aim), nullptr, SkillDmg(id)});
    const SkillCast& cast = skillCasts.back();
    if (auto* ball = dynamic_cast<Skill_BALL*>(ContentPoolable::Emit(id, cast.emitAt)))
        ball->SetData(cast.dmg, cast.aim, waitDuration);
}

engine::Routine GameScene::WaitForStart(float duration) {
    co_await engine::Wait::Seconds(duration);
    if (!SkillUnlocked(ItemID::ICE)) co_return;
    SoundManager::Play("Wind");
    const engine::Vec3 at = OpeningSkills::World(OpeningSkills::kIceEmit);
    skillCasts.push_back({ItemID::ICE, at, {}, nullptr, SkillDmg(ItemID::ICE)});
    ContentPoolable::Emit(ItemID::Skill_ICE_Hit, at);  // the strike's look; the damage is dealt here
    // Units killed or pooled meanwhile read as none.
    std::vector<Vestrel::GameCore::ContentRef<MainCharacter>> frozen;
    for (MainCharacter* unit : OpeningSkills::LivingEnemies()) frozen.emplace_back(unit);
    std::vector<size_t> stunned;
    stunned.reserve(frozen.size() / 2);  // drawn later, in the thick of the opening
    co_await engine::Wait::Seconds(0.25f);
    const std::int32_t dmg = SkillDmg(ItemID::ICE);
    for (const auto& ref : frozen)
        if (MainCharacter* unit = ref.get()) unit->GetHitBySkill(dmg, AnimDirection::Len, ItemID::None, {});
    co_await engine::Wait::Seconds(0.6f);
    OpeningSkills::IceStunIndices(frozen.size(), stunned);
    SoundManager::Play("ICE");
    for (size_t i : stunned)
        if (MainCharacter* unit = frozen[i].get())
            if (auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
                controller && controller->stunTask)
                controller->AddTriggerTask(controller->stunTask);
}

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
    BattleScreenUi::Build(scene);
    auto& manager = sceneObject.AddComponent<GameManager>();
    manager.mainCamera = &camera;
    manager.mergeLine = &MergeLine::Create();
    InputManager::Create(&camera);
}
