#include "battle/BattleScreenUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/ConQua.h"
#include "battle/GameScene.h"
#include "data/ItemID.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "profile/PaidStore.h"
#include "profile/VideoAds.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiFactory;
using engine::Vec2;

namespace {
constexpr float kRefWidth = 540, kRefHeight = 960;
constexpr int kDots = 7;
constexpr float kBoardMargin = 0.3f;  // world units kept free around the frame

GameObject& Element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    return UiFactory::CreateElement(name, parent, anchor, position, size);
}

engine::Image& Picture(GameObject& object, const std::string& picture) {
    auto& image = object.AddComponent<engine::Image>(picture);
    image.preserveAspect = true;
    return image;
}

engine::Text& Label(GameObject& object, std::string text, float size, float outline = 3) {
    auto& label = object.AddComponent<engine::Text>(std::move(text), size);
    label.outline = outline;
    return label;
}

// A pressable picture.
engine::Button& ButtonAt(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                         const std::string& picture) {
    GameObject& object = Element(name, parent, anchor, position, size);
    Picture(object, picture);
    return object.AddComponent<engine::Button>();
}

// The red dot in a button's upper right corner.
GameObject& NoticeDot(engine::Button& button) {
    GameObject& dot = Element("Notice", button.gameObject(), {1, 1}, {-8, -8}, {24, 24});
    Picture(dot, "art/ui/hud/notice_dot.svg").raycastTarget = false;
    dot.SetActive(false);
    return dot;
}

RectTransform& RectOf(GameObject& object) { return *object.GetComponent<RectTransform>(); }

// A gentle up and down for things that wait for a tap.
void Bob(RectTransform& rect, float height, float seconds) {
    const Vec2 rest = rect.anchoredPosition;
    engine::Ref<RectTransform> target(&rect);
    engine::Tweens::Value(
        0, 1, seconds,
        [target, rest, height](float k) {
            if (auto* r = target.get())
                r->anchoredPosition = rest + Vec2{0, height * std::sin(k * 2 * std::numbers::pi_v<float>)};
        })
        .Loops(-1)
        .Link(&rect);
}

struct BuyParts {
    engine::Button* button;
    engine::Image *icon, *priceIcon, *plate;
    engine::Text* price;
    GameObject* badge;
};

// `inward` is the side facing the screen's middle, where the badge goes (-1 left, 1 right).
BuyParts BuyButton(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                   const std::string& body, float inward) {
    engine::Button& button = ButtonAt(name, parent, anchor, position, {150, 132}, body);
    GameObject& root = button.gameObject();
    GameObject& icon = Element("Icon", root, {0.5f, 1}, {0, -50}, {84, 84});
    GameObject& plate = Element("Plate", root, {0.5f, 0}, {0, 24}, {124, 38});
    GameObject& priceIcon = Element("PriceIcon", plate, {0, 0.5f}, {20, 1}, {32, 32});
    GameObject& price = Element("Price", plate, {0.5f, 0.5f}, {14, 0}, {84, 34});
    GameObject& badge = Element("Extra", root, {inward > 0 ? 1.f : 0.f, 1}, {-inward * 10, -12}, {58, 58});
    Picture(badge, "art/ui/hud/badge_x2.svg").raycastTarget = false;
    badge.transform().localRotation = -0.26f * inward;  // a sticker, slapped on at a slant
    return {&button,
            &Picture(icon, ""),
            &Picture(priceIcon, "art/icons/Gold.svg"),
            &Picture(plate, BattleScreenUi::kGoldPlate),
            &Label(price, "288", 26),
            &badge};
}
}  // namespace

float BattleScreenUi::CanvasScale(int width, int height) {
    return std::min(static_cast<float>(width) / kRefWidth, static_cast<float>(height) / kRefHeight);
}

float BattleScreenUi::CanvasMatch(int width, int height) {
    return static_cast<float>(width) / kRefWidth < static_cast<float>(height) / kRefHeight ? 0.f : 1.f;
}

float BattleScreenUi::BottomInset() { return std::max(0.f, VideoAds::BannerHeight()); }

void BattleScreenUi::LeaveBannerRoom(RectTransform& buttons) { buttons.Stretch(0, BottomInset(), 0, 0); }

float BattleScreenUi::EditorCameraSize(int width, int height) {
    if (width <= 0 || height <= 0) return 9.f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float free = h - (kTopBand + kBottomBand + BottomInset()) * CanvasScale(width, height);
    const float boardHeight = kBoardTop - kBoardBottom + 2 * kBoardMargin;
    const float boardWidth = 2 * (kBoardHalfWidth + kBoardMargin);
    const float fitHeight = free > 0 ? boardHeight * h / (2 * free) : boardHeight;
    const float fitWidth = boardWidth * h / (2 * w);
    return std::max(fitHeight, fitWidth);
}

void BattleScreenUi::CenterBoard(engine::Camera& camera) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (height <= 0 || camera.orthographicSize <= 0) return;
    const float pixelsPerUnit = static_cast<float>(height) / (2 * camera.orthographicSize);
    const float bandShift = (kTopBand - kBottomBand - BottomInset()) * CanvasScale(width, height) / 2;
    engine::Vec3 at = camera.transform().position();
    at.y = (kBoardTop + kBoardBottom) / 2 + bandShift / pixelsPerUnit;
    camera.transform().SetPosition(at);
}

void BattleScreenUi::CopyPlacement(const RectTransform& from, RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
}

void BattleScreenUi::Pop(GameObject& object) {
    engine::Transform& t = object.transform();
    t.localScale = {1.25f, 1.25f, 1};
    engine::Tweens::Scale(t, {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBack);
}

void BattleScreenUi::Build(GameScene& scene) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (engine::Camera* camera = scene.GameCamera.get())
        camera->orthographicSize = EditorCameraSize(width, height);

    GameObject& canvasObject = UiFactory::CreateCanvas("BattleScreen", 10);
    auto* canvas = canvasObject.GetComponent<engine::Canvas>();
    // Match the tighter side, so the whole reference layout stays on screen.
    canvas->matchWidthOrHeight = CanvasMatch(width, height);
    scene.screenCanvas = canvas;
    const Vec2 canvasSize{width / CanvasScale(width, height), height / CanvasScale(width, height)};

    // Level label on its ribbon, the progress strip under it, the gold counter.
    GameObject& ribbon = Element("levelBg", canvasObject, {0.5f, 1}, {0, -40}, {222, 58});
    Picture(ribbon, "art/ui/hud/level_ribbon.svg");
    scene.levelBg = &ribbon;
    GameObject& level = Element("txtLevel", ribbon, {0.5f, 0.5f}, {0, 3}, {170, 44});
    scene.txtLevel = &Label(level, "", 30).SetKey("battle.level", {"1"});

    GameObject& note = Element("noteBG", canvasObject, {0.5f, 1}, {0, -104}, {276, 46});
    Picture(note, "art/ui/hud/strip_back.svg");
    for (int i = 0; i < kDots; ++i) {
        const float x = (i - (kDots - 1) / 2.f) * 37.f;
        GameObject& dot = Element("Dot" + std::to_string(i), note, {0.5f, 0.5f}, {x, 0}, {30, 30});
        scene.bgBall.emplace_back(&dot.AddComponent<engine::Image>(scene.nextNote));
        GameObject& boss = Element("Boss", dot, {0.5f, 0.5f}, {0, 0}, {42, 42});
        scene.bossesIcon.emplace_back(&boss.AddComponent<engine::Image>("art/ui/level/boss.svg"));
        boss.SetActive(false);
    }
    scene.noteBG = &note;

    GameObject& gold = Element("GoldCounter", canvasObject, {0, 1}, {80, -40}, {144, 48});
    Picture(gold, "art/ui/hud/gold_plate.svg");
    GameObject& goldIcon = Element("iconGold", gold, {0, 0.5f}, {20, 1}, {48, 48});
    scene.iconGold = &Picture(goldIcon, "art/icons/Gold.svg");
    GameObject& goldText = Element("txtGold", gold, {0.5f, 0.5f}, {16, 1}, {96, 38});
    scene.txtGold = &Label(goldText, "0", 27);
    scene.txtGold->rasterAtRestScale = true;  // it pops at every payment
    scene.txtGold->liveTexture = true;        // and shows a new value at every coin

    // Everything pressable before the battle: the developer switch hides it all.
    GameObject& group = UiFactory::CreateStretched("btnGroup", canvasObject);
    group.AddComponent<engine::CanvasGroup>();
    LeaveBannerRoom(RectOf(group));
    scene.btnGroup = &group;

    GameObject& top = Element("hudTop", group, {0.5f, 1}, {0, -kTopBand / 2}, {0, kTopBand});
    RectOf(top).anchorMin = {0, 1};
    RectOf(top).anchorMax = {1, 1};
    top.AddComponent<engine::CanvasGroup>();
    scene.hudTop = &RectOf(top);
    const float row = kTopBand / 2 - 104;  // the strip's row, from the band's centre
    scene.btnSetting = &ButtonAt("btnSetting", top, {1, 0.5f}, {-40, kTopBand / 2 - 40}, {62, 64},
                                 "art/ui/buttons/btn_settings.svg");
    engine::Button& card =
        ButtonAt("btnCard", top, {0, 0.5f}, {36, row}, {58, 60}, "art/ui/buttons/btn_card.svg");
    scene.btnCard = &card;
    scene.noticeCard = &NoticeDot(card);
    // The hero roster's button stands under the card button, beside the board's left edge, as the
    // developer button stands on the right: on every shape it covers neither the board nor the strip.
    scene.btnHero =
        &ButtonAt("btnHero", top, {0, 0.5f}, {36, row - 66}, {58, 60}, "art/ui/buttons/btn_hero.svg");
    engine::Button& collection =
        ButtonAt("btnCollection", top, {0, 0.5f}, {97, row}, {58, 60}, "art/ui/buttons/btn_collection.svg");
    scene.btnCollection = &collection;
    scene.noticeCollection = &NoticeDot(collection);
    engine::Button& shop =
        ButtonAt("btnShop", top, {1, 0.5f}, {-97, row}, {58, 60}, "art/ui/buttons/btn_shop.svg");
    scene.btnShop = &shop;
    scene.shopNotice = &NoticeDot(shop);
    scene.btnRemoveAds =
        &ButtonAt("btnRemoveAds", top, {1, 0.5f}, {-36, row}, {58, 60}, "art/ui/hud/btn_remove_ads.svg");
    // The store's price, a tag on the button's foot (the developer button stands under it).
    scene.txtRemoveAdsPrice =
        &Label(Element("Price", scene.btnRemoveAds->gameObject(), {0.5f, 0}, {0, 7}, {66, 20}),
               PaidStore::PriceText(ItemID::pack_remove_ads), 15, 2);

    GameObject& bottom = Element("hudBottom", group, {0.5f, 0}, {0, kBottomBand / 2}, {0, kBottomBand});
    RectOf(bottom).anchorMin = {0, 0};
    RectOf(bottom).anchorMax = {1, 0};
    bottom.AddComponent<engine::CanvasGroup>();
    scene.hudBottom = &RectOf(bottom);
    const float floor = -kBottomBand / 2;  // the band's lower edge, from its centre

    scene.btnPlay = &ButtonAt("btnPlay", bottom, {0.5f, 0.5f}, {0, floor + 60}, {196, 76},
                              "art/ui/buttons/btn_battle.svg");
    Label(Element("Text", scene.btnPlay->gameObject(), {0.5f, 0.5f}, {0, 4}, {150, 40}), "", 30)
        .SetKey("battle.battle");
    const BuyParts meele =
        BuyButton("btnBuyMeele", bottom, {0, 0.5f}, {84, floor + 76}, "art/ui/hud/btn_buy_meele.svg", 1);
    const BuyParts range =
        BuyButton("btnBuyRange", bottom, {1, 0.5f}, {-84, floor + 76}, "art/ui/hud/btn_buy_range.svg", -1);
    scene.btnBuyMeele = meele.button, scene.btnBuyRange = range.button;
    scene.iconMeele = meele.icon, scene.iconRange = range.icon;
    scene.iconPiceMeele = meele.priceIcon, scene.iconPiceRange = range.priceIcon;
    scene.plateMeele = meele.plate, scene.plateRange = range.plate;
    scene.txtGoldMeele = meele.price, scene.txtGoldRange = range.price;
    scene.extraMeele = meele.badge, scene.extraRange = range.badge;
    // On the first levels, with no offers beside them, the buy buttons stand nearer the board.
    scene.btnMeleePos = &RectOf(Element("btnMeleePos", bottom, {0, 0.5f}, {84, floor + 122}, {0, 0}));
    scene.btnRangePos = &RectOf(Element("btnRangePos", bottom, {1, 0.5f}, {-84, floor + 122}, {0, 0}));

    const std::pair<const char*, float> offers[] = {{"btnInAppMelee", 1}, {"btnInAppRange", -1}};
    for (const auto& [name, side] : offers) {
        // Between the buy button's top (floor + 142) and the board's lower edge (floor + kBottomBand).
        engine::Button& offer = ButtonAt(name, bottom, {side > 0 ? 0.f : 1.f, 0.5f}, {side * 58, floor + 189},
                                         {92, 86}, "art/ui/hud/offer_frame.svg");
        // The card's window clips the portrait, whose hat or weapon would stick out of the card.
        GameObject& window = Element("Window", offer.gameObject(), {0.5f, 0}, {0, 45}, {72, 62});
        window.AddComponent<engine::RectMask>();
        GameObject& hero = Element("Hero", window, {0.5f, 0.5f}, {0, -4}, {54, 58});
        GameObject& tag = Element("Tag", offer.gameObject(), {0.5f, 0}, {0, 14}, {90, 28});
        Picture(tag, "art/ui/hud/offer_ribbon.svg");
        Label(Element("Text", tag, {0.5f, 0.5f}, {0, 2}, {76, 22}), "", 17, 2).SetKey("battle.offer");
        (side > 0 ? scene.btnInAppMelee : scene.btnInAppRange) = &offer;
        (side > 0 ? scene.meleeTf : scene.rangeTf) = &RectOf(hero);
        offer.gameObject().SetActive(false);
    }

    // The chest box rests above the Battle button; a chest flies to it from beyond either edge.
    engine::Button& box =
        ButtonAt("quaBox", bottom, {0.5f, 0.5f}, {0, floor + 170}, {104, 90}, "art/ui/hud/chest_box.svg");
    Bob(RectOf(box.gameObject()), 4, 1.6f);
    scene.quaBox = &box;
    engine::Text& boxGold = Label(Element("Gold", box.gameObject(), {0.5f, 0}, {0, 2}, {104, 30}), "", 24);
    boxGold.color = Color::Hex(0xFFE27A);
    scene.quaBoxText = &boxGold;
    const std::pair<const char*, float> chests[] = {{"conQuaLeft", -1}, {"conQuaRight", 1}};
    for (const auto& [name, side] : chests) {
        engine::Button& chest =
            ButtonAt(name, bottom, {0.5f, 0.5f}, {0, 0}, {110, 94},
                     side < 0 ? "art/ui/hud/chest_fly_left.svg" : "art/ui/hud/chest_fly_right.svg");
        GameObject& label = Element("Gold", chest.gameObject(), {0.5f, 0}, {0, -4}, {110, 30});
        engine::Text& text = Label(label, "", 22);
        text.color = Color::Hex(0xFFE27A);
        auto& flight = chest.gameObject().AddComponent<ConQua>();
        flight.quaBox = &box;
        flight.from = {side * (canvasSize.x / 2 + 70), floor + 460};
        flight.to = RectOf(box.gameObject()).anchoredPosition;
        (side < 0 ? scene.conQuaLeft : scene.conQuaRight) = &chest;
        (side < 0 ? scene.conQuaLeftText : scene.conQuaRightText) = &text;
        chest.gameObject().SetActive(false);
    }
    box.gameObject().SetActive(false);

    scene.btnCheat =
        &ButtonAt("btnCheat", canvasObject, {1, 1}, {-40, -156}, {52, 54}, "art/ui/hud/btn_cheat.svg");
    // A player's build has no developer panel, so no button for it.
    scene.btnCheat->gameObject().SetActive(ML_DEVELOPER);

    GameObject& overlay = UiFactory::CreateCanvas("sceneOverlayCanvas", 11);
    overlay.SetActive(false);
    scene.sceneOverlayCanvas = &overlay;
}
