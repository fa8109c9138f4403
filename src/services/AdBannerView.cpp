#include "services/AdBannerView.h"

#include "battle/BattleScreenUi.h"
#include "engine/core/Color.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace MyGame {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;

namespace {
engine::Text& Words(GameObject& parent, const char* name, const char* text, engine::Vec2 position,
                    engine::Vec2 size, float fontSize, Color color) {
    GameObject& object = UiFactory::CreateElement(name, parent, {0, 0.5f}, position, size);
    auto& label = object.AddComponent<engine::Text>(text, fontSize, color);
    label.outline = 2;
    label.alignment = engine::Text::Align::Left;
    return label;
}
}  // namespace

AdBannerView& AdBannerView::Create(GameObject& parent, std::function<void()> onClick) {
    GameObject& root = UiFactory::CreateCanvas("AdBanner", kSortingOrder, &parent);
    auto& view = root.AddComponent<AdBannerView>();
    view.onClick_ = std::move(onClick);
    // The gold rim, the plate inside it: a banner's frame.
    GameObject& rim =
        UiFactory::CreateElement("Banner", root, {0.5f, 0}, {0, kHeight / 2}, {kWidth, kHeight});
    rim.AddComponent<engine::Image>("", Color::Hex(0xE8B84A));
    rim.AddComponent<engine::InputBlock>();  // a press on the banner is the banner's
    rim.AddComponent<engine::Button>().onClick.Add([&view] {
        if (view.onClick_) view.onClick_();
    });
    GameObject& plate = UiFactory::CreateStretched("Plate", rim, 3);
    auto& back = plate.AddComponent<engine::Image>("", Color::Hex(0x2A1846));
    back.raycastTarget = false;
    GameObject& hero = UiFactory::CreateElement("Hero", plate, {0, 0.5f}, {38, 0}, {64, 64});
    auto& picture = hero.AddComponent<engine::Image>("art/icons/units/Danh_Gan_5.svg");
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    Words(plate, "Title", "MERGE LEGION", {170, 12}, {200, 34}, 26, Color::Hex(0xFFD23F));
    Words(plate, "Line", "Merge heroes. Win every battle.", {170, -15}, {200, 24}, 15, Color::White());
    GameObject& cta = UiFactory::CreateElement("Play", plate, {1, 0.5f}, {-62, 0}, {108, 50});
    auto& face = cta.AddComponent<engine::Image>("art/ui/buttons/btn_green.svg");
    face.preserveAspect = true;
    face.raycastTarget = false;
    GameObject& label = UiFactory::CreateElement("Label", cta, {0.5f, 0.5f}, {0, 2}, {90, 30});
    auto& play = label.AddComponent<engine::Text>("PLAY", 22, Color::White());
    play.outline = 2;
    root.SetActive(false);
    return view;
}

void AdBannerView::Show() {
    gameObject().SetActive(true);
    LateUpdate();
}

void AdBannerView::Hide() { gameObject().SetActive(false); }

bool AdBannerView::shown() const { return gameObject().activeSelf(); }

void AdBannerView::LateUpdate() {
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>())
        canvas->matchWidthOrHeight =
            BattleScreenUi::CanvasMatch(engine::Screen::width(), engine::Screen::height());
}

}  // namespace MyGame
