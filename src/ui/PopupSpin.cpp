#include "ui/PopupSpin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "battle/BaseScene.h"
#include "battle/GameScene.h"
#include "battle/GridCreator.h"
#include "battle/Loader.h"
#include "battle/Theme_UI.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ModalDim.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "ui/UiBurst.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::UiFactory;
using engine::Vec2;

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180;
constexpr float kWheelY = -20, kWheelSize = 400;
constexpr float kFaceRadius = kWheelSize * 184 / 440;     // the coloured face, as the wheel art draws it
constexpr float kLabelRadius = kFaceRadius * 0.7f;        // outside the needle's reach
constexpr float kBulbStep = 22.5f, kBulbSeconds = 0.22f;  // the rim's lights chase one bulb at a time
constexpr const char* kLuckySpin = "LuckySpin";

GameObject& At(const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    return UiFactory::CreateElement(name, parent, {0.5f, 0.5f}, position, size);
}

engine::RectTransform& RectOf(GameObject& object) { return *object.GetComponent<engine::RectTransform>(); }

std::string SpriteOf(ItemID id) { return RewardLayout::SpriteOf(id); }

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* t = ref.get()) {
        if constexpr (std::is_same_v<T, GameObject>)
            t->SetActive(shown);
        else
            t->gameObject().SetActive(shown);
    }
}
}  // namespace

void PopupSpin::BuildTemplate(GameObject& root) {
    auto& spin = root.AddComponent<PopupSpin>();
    spin.popupID = PopupID::PopupSpin;
    spin.isPopupGameWin = true;  // it closes after its payment, never on the back key
    // Darker than a panel's dim: the wheel stands on the screen itself, with no panel behind it.
    GameObject& dim = engine::ModalDim::Create(root, engine::Color(0.04f, 0.02f, 0.08f, 0.74f));
    GameObject& body = UiFactory::CreateStretched("Body", root);
    body.AddComponent<engine::CanvasGroup>();
    GameObject& panel = At("Root", body, {0, 0}, {540, 960});
    spin.rootObj = &RectOf(panel);

    // Behind everything: slow rays, the anchors of the celebration and the bonus level's coins.
    GameObject& rays = At("Rays", panel, {0, kWheelY}, {720, 720});
    spin.rays_ = &rays;
    RewardLayout::Turn(
        PopupFrame::Picture(rays, {0.5f, 0.5f}, {0, 0}, {720, 720}, RewardLayout::kRays).gameObject(), 24);
    for (const Vec2 at : {Vec2{-165, 300}, Vec2{165, 300}, Vec2{-120, 40}, Vec2{120, 40}})
        spin.fxHoaGiayPos.emplace_back(&At("fxHoaGiayPos", panel, at, {0, 0}));
    for (const auto& anchor : spin.fxHoaGiayPos) UiBurst::Prewarm(*anchor.get(), 2, ItemID::fx_hoa_giay);
    GameObject& coins = At("fxCoinSpin", panel, {0, -262}, {0, 0});
    spin.fxCoinSpin = &coins;
    PopupFrame::Picture(coins, {0.5f, 0.5f}, {0, 26}, {300, 150}, "art/fx/fx_coin.svg")
        .gameObject()
        .SetActive(false);

    // The wheel: face, sector lights, labels, rim bulbs, the needle on its hub.
    GameObject& wheel = At("Wheel", panel, {0, kWheelY}, {kWheelSize, kWheelSize});
    PopupFrame::Picture(wheel, {0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize}, "art/ui/spin/wheel.svg");
    for (int i = 0; i < LuckySpin::kSectors; ++i) {
        GameObject& light = PopupFrame::Picture(wheel, {0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize},
                                                "art/ui/spin/light.svg")
                                .gameObject();
        light.transform().localRotation = -static_cast<float>(i) * LuckySpin::kSectorDegrees;  // clockwise
        light.SetActive(false);
        spin.lights[static_cast<size_t>(i)] = &light;
    }
    for (int i = 0; i < LuckySpin::kSectors; ++i) {
        const float middle =
            (static_cast<float>(i) + 0.5f) * LuckySpin::kSectorDegrees;  // clockwise from the top
        const Vec2 at{kLabelRadius * std::sin(middle * kDegrees), kLabelRadius * std::cos(middle * kDegrees)};
        engine::Text& label =
            PopupFrame::Label(wheel, {0.5f, 0.5f}, at, {84, 46}, kLabels[static_cast<size_t>(i)], 36, false);
        label.outline = 4;
        label.transform().localRotation = -middle;
        spin.cellTxts[static_cast<size_t>(i)] = &label;
    }
    GameObject& bulbs =
        PopupFrame::Picture(wheel, {0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize}, "art/ui/spin/bulbs.svg")
            .gameObject();
    spin.bulbs_ = &RectOf(bulbs);
    GameObject& needle = PopupFrame::Picture(wheel, {0.5f, 0.5f}, {0, 0}, {kWheelSize * 80 / 440, kWheelSize},
                                             "art/ui/spin/needle.svg")
                             .gameObject();
    spin.arrow = &RectOf(needle);
    // Under Noel the wheel wears snow on its rim.
    auto& themed = wheel.AddComponent<Theme_UI>();
    ThemeItems& noel = themed.themeObjectsList.emplace_back();
    noel.theme = Korvel::Core::Theme::Noel;
    noel.listObjects.emplace_back(
        &PopupFrame::Picture(wheel, {0.5f, 1}, {0, -14}, {250, 40}, "art/ui/popup/snow_cap.svg")
             .gameObject());

    // The unit stands on the wheel's rim, the title above it.
    GameObject& hero = At("heroTf", panel, {0, kWheelY + kWheelSize / 2 + 58}, {150, 150});
    spin.heroTf = &hero;
    spin.titleWinBG =
        &PopupFrame::Picture(panel, {0.5f, 0.5f}, {0, 378}, {460, 144}, "art/ui/rewards/title_win.svg")
             .gameObject();
    spin.titleLoseBG =
        &PopupFrame::Picture(panel, {0.5f, 0.5f}, {0, 370}, {460, 144}, "art/ui/rewards/title_lose.svg")
             .gameObject();
    // The ribbons' words, on their banners' middle.
    for (auto [ribbon, key] :
         {std::pair{spin.titleWinBG.get(), "spin.victory"}, std::pair{spin.titleLoseBG.get(), "spin.defeat"}})
        PopupFrame::Label(*ribbon, {0.5f, 0.5f}, {0, -12}, {300, 50}, "", 44, false).SetKey(key).outline = 4;

    // The multiplied reward on its plate, the coin it flies from, the claim and no-thanks buttons.
    GameObject& plate = At("Reward", panel, {0, -262}, {290, 74});
    PopupFrame::Picture(plate, {0.5f, 0.5f}, {0, 0}, {290, 74}, "art/ui/rewards/reward_plate.svg");
    spin.iconGold = &RectOf(
        PopupFrame::Picture(plate, {0, 0.5f}, {40, 2}, {62, 62}, SpriteOf(ItemID::Gold)).gameObject());
    engine::Text& amount = PopupFrame::Label(plate, {0.5f, 0.5f}, {24, 2}, {190, 54}, "0", 42, false);
    amount.color = engine::Color::Hex(0xFFE27A);
    spin.txtReward = &amount;

    GameObject& claim = At("btnClaim", panel, {0, -352}, {290, 108});
    PopupFrame::Picture(claim, {0.5f, 0.5f}, {0, 0}, {290, 108}, PopupFrame::kGreen).raycastTarget = true;
    PopupFrame::Picture(claim, {0, 0.5f}, {52, 6}, {58, 58}, SpriteOf(ItemID::Ads));
    PopupFrame::Label(claim, {0.5f, 0.5f}, {26, 6}, {170, 48}, "", 40, false).SetKey("spin.claim").outline =
        4;
    spin.btnClaim = &claim.AddComponent<engine::Button>();

    GameObject& noThanks = At("btnNoThanks", panel, {0, -442}, {320, 54});
    engine::Image& hit = PopupFrame::Picture(noThanks, {0.5f, 0.5f}, {0, 0}, {320, 54}, "");
    hit.color = engine::Color{0, 0, 0, 0};  // a clear strip the size of the line, to press
    hit.raycastTarget = true;
    engine::Text& earn = PopupFrame::Label(noThanks, {0.5f, 0.5f}, {0, 0}, {300, 44}, "", 30, false);
    earn.SetKey(kEarnKey, {"0"});
    earn.color = engine::Color::Hex(0xFFF4D6);
    spin.txtEarn = &earn;
    spin.btnNoThanks = &noThanks.AddComponent<engine::Button>();

    PopupFrame::AddAnimator(root, dim, body);
    spin.animator = root.GetComponent<engine::Animator>();
    spin.ValidateLabels();
}

void PopupSpin::ValidateLabels() {
    for (size_t i = 0; i < cellTxts.size(); ++i) {
        const engine::Text* label = cellTxts[i].get();
        const std::string text = label ? label->text : std::string();
        const std::optional<std::int32_t> mul = LuckySpin::Multiplier(text);
        if (!mul)
            throw std::invalid_argument("PopupSpin: sector label " + std::to_string(i) + " \"" + text +
                                        "\" is not \"x\" and a whole number");
        muls[i] = *mul;
    }
}

void PopupSpin::SetData(bool win, std::int32_t gold) {
    isWin = win;
    reward = gold;
    if (engine::Text* earn = txtEarn.get()) earn->SetKey(kEarnKey, {NumberUtils::ToKMB(reward)});
    SetShown(titleWinBG, win);
    SetShown(titleLoseBG, !win);
    SetShown(rays_, win);
}

bool PopupSpin::OnBonusLevel() {
    const GameManager* board = GameManager::Instance();
    return board && board->isLevelBonus;
}

void PopupSpin::OnShow() {
    Popup::OnShow();
    if (const GameScene* screen = GameScene::main()) SetShown(screen->levelBg, false);
    isContinue = true;
    paying_ = asking_ = noThanksDue_ = false;
    SetButtonsLive(true);
    // The reward is this battle's: the sector the needle rests in pays its multiple from the start.
    RefreshSector(true);
    SetRotate(true);
    SetShown(btnNoThanks, false);
    StartCoroutine(ShowNoThanks());
    if (isWin) StartCoroutine(Celebrate());

    const ItemID hero = HeroToShow(User::Instance()[ItemID::PlayingLevel]);
    heroData = CharacterDataManager::Instance().Get(hero);
    ShowHeroGraphic(hero, isWin ? AnimID::Victory : AnimID::Idle);
    if (GameObject* coins = fxCoinSpin.get())
        if (!coins->children().empty()) coins->children().front()->SetActive(OnBonusLevel());
}

engine::Routine PopupSpin::ShowNoThanks() {
    engine::Ref<PopupSpin> self(this);
    co_await engine::Wait::Seconds(kNoThanksDelay);
    if (PopupSpin* spin = self.get()) {
        spin->noThanksDue_ = true;
        spin->OfferNoThanks();
    }
}

void PopupSpin::OfferNoThanks() {
    // Not while the claim's video plays or its coins fly: the choice is made.
    if (noThanksDue_ && !paying_ && !asking_) SetShown(btnNoThanks, true);
}

engine::Routine PopupSpin::Celebrate() {
    engine::Ref<PopupSpin> self(this);
    const std::vector<ItemID>& fireworks = ItemType::listFxFireWorks();
    while (true) {
        co_await engine::Wait::Seconds(kCelebrationGap);
        PopupSpin* spin = self.get();
        if (!spin || !spin->isContinue || spin->fxHoaGiayPos.empty()) co_return;
        const auto anchor =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spin->fxHoaGiayPos.size())));
        const ItemID fx =
            OnBonusLevel() && !fireworks.empty()
                ? fireworks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fireworks.size())))]
                : ItemID::fx_hoa_giay;
        if (GameObject* at = spin->fxHoaGiayPos[anchor].get()) UiBurst::Spawn(*at, fx);
    }
}

ItemID PopupSpin::HeroToShow(std::int32_t playingLevel) {
    if (playingLevel == 1) return ItemID::Danh_Gan_1;
    const CharacterData* best = nullptr;
    for (ItemID id : User::Instance().doiHinh().quanIDs)
        if (const CharacterData* data = CharacterDataManager::Instance().Get(id))
            if (!best || data->mergeOrder > best->mergeOrder) best = data;
    return best ? best->id : ItemID::Danh_Gan_1;
}

void PopupSpin::ShowHeroGraphic(ItemID heroID, AnimID animID) {
    if (GameObject* parent = heroTf.get())
        pictures_.Show(heroID, animID, *parent, HeroPictures::Variant::Random);
}

void PopupSpin::SetRotate(bool rotate) {
    if (rotate == isRotate_) return;
    isRotate_ = rotate;
    if (rotate)
        SoundManager::Play(kLuckySpin);
    else
        SoundManager::Stop(kLuckySpin);
}

void PopupSpin::SetNeedleAngle(float degrees) {
    angle_ = LuckySpin::Normalize(degrees);
    if (engine::RectTransform* needle = arrow.get()) needle->transform().localRotation = angle_;
}

void PopupSpin::RefreshSector(bool always) {
    const int i = LuckySpin::Sector(angle_);
    if (i == spinIdx && !always) return;
    spinIdx = i;
    mulReward = User::Saturated(std::int64_t{reward} * muls[static_cast<size_t>(i)]);
    for (size_t k = 0; k < lights.size(); ++k) SetShown(lights[k], static_cast<int>(k) == i);
    if (engine::Text* label = txtReward.get()) label->text = NumberUtils::ToKMB(mulReward);
}

void PopupSpin::OnDisable() {
    Popup::OnDisable();
    SetRotate(false);
    isContinue = false;
}

void PopupSpin::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    bulbsClock_ += dt;
    if (bulbsClock_ >= kBulbSeconds) {
        bulbsClock_ -= kBulbSeconds;
        if (engine::RectTransform* bulbs = bulbs_.get()) {
            float& turn = bulbs->transform().localRotation;
            turn = turn == 0 ? -kBulbStep : 0;
        }
    }
    if (!isRotate_) return;
    SetNeedleAngle(angle_ - rotateSpeed);  // a fixed turn per frame, clockwise
    RefreshSector(false);
}

void PopupSpin::SetButtonsLive(bool live) {
    for (const auto& ref : {btnClaim, btnNoThanks})
        if (engine::Button* button = ref.get()) {
            button->interactable = live;
            button->onClick.Clear();
        }
    if (!live) return;
    engine::Ref<PopupSpin> self(this);
    if (engine::Button* claim = btnClaim.get())
        claim->onClick.Add([self] {
            if (PopupSpin* spin = self.get()) spin->OnClaim();
        });
    if (engine::Button* skip = btnNoThanks.get())
        skip->onClick.Add([self] {
            if (PopupSpin* spin = self.get()) spin->OnNoThanks();
        });
}

void PopupSpin::OnClaim() {
    if (paying_ || asking_ || isClosing) return;
    SetRotate(false);
    // No second press, and no no-thanks, while the video is asked for.
    asking_ = true;
    SetButtonsLive(false);
    SetShown(btnNoThanks, false);
    engine::Ref<PopupSpin> self(this);
    VideoAds::ShowVideoReward(
        AdLocation::Spin,
        [self] {
            if (PopupSpin* spin = self.get(); spin && spin->shown()) {
                spin->asking_ = false;
                spin->Pay(spin->mulReward);
            }
        },
        [self] {
            PopupDoor::NoticeOf(RewardLayout::kVideoNoticeTitle, RewardLayout::kVideoNoticeText);
            if (PopupSpin* spin = self.get(); spin && spin->shown() && !spin->paying_) {
                spin->asking_ = false;
                spin->SetButtonsLive(true);
                spin->SetRotate(true);
                spin->OfferNoThanks();
            }
        });
}

void PopupSpin::OnNoThanks() {
    if (paying_ || asking_ || isClosing) return;
    SetRotate(false);
    Pay(reward);
    VideoAds::TryToShowInterstitial("spin_no_thank");
}

void PopupSpin::Pay(std::int32_t gold) {
    if (paying_) return;
    paying_ = true;
    SetButtonsLive(false);
    SetShown(btnNoThanks, false);  // the choice is made
    const LuckySpin::Payment payment = LuckySpin::PaymentOf(gold);
    engine::Log::Info("Pay " + std::to_string(std::max(gold, 0)) + " gold for Spin");
    // The answer is kept before the first coin flies: a run that ends now pays the rest next time.
    User::Instance().OweReward(gold);
    engine::Ref<PopupSpin> self(this);
    auto close = [self] {
        if (PopupSpin* spin = self.get()) spin->Close();
    };
    FxClaimItem* flight = FxClaimItem::Instance();
    if (!flight) {  // no flight layer (a bare scene): the gold is paid all the same
        FxClaimItem::PayOwedGold(gold);
        return close();
    }
    const engine::Vec2 from =
        iconGold ? FxClaimItem::ScreenPoint(*iconGold.get()) : FxClaimItem::GoldCounterPoint();
    flight->ItemMove(
        ItemID::Gold, payment.coins, from, FxClaimItem::GoldCounterPoint(), 0,
        [] { FxClaimItem::PayOwedGold(LuckySpin::kCoinGold); },
        [rest = payment.remainder] {
            if (rest > 0) FxClaimItem::PayOwedGold(rest);
        },
        close);
}

bool PopupSpin::TakeBonusOffer(std::int32_t playingLevel) {
    if (!show_bonus_level) return false;
    if (!GridCreator::Instance().GetLevelBonusData(playingLevel)) return false;
    if (GridCreator::GetLevelBossComplete(playingLevel)) return false;
    GridCreator::SetLevelBossComplete(playingLevel);
    return true;
}

void PopupSpin::Close() {
    // The follow-up belongs to the close that begins the closing, not to a repeat.
    const bool first = shown() && !isClosing;
    Popup::Close();
    SetRotate(false);
    isContinue = false;
    if (GameObject* coins = fxCoinSpin.get())
        if (!coins->children().empty()) coins->children().front()->SetActive(false);
    if (!first) return;
    if (TakeBonusOffer(User::Instance()[ItemID::PlayingLevel])) {
        PopupDoor::Open(PopupID::PopupBonusLevel);
        return;
    }
    if (Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance())
        loader->LoadScene("GameScene");
    else
        engine::SceneManager::LoadScene("GameScene");
}
