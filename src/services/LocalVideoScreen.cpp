#include "services/LocalVideoScreen.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace MyGame {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;

LocalVideoScreen& LocalVideoScreen::Create(GameObject& parent) {
    GameObject& root = UiFactory::CreateCanvas("LocalVideo", 900, &parent);
    auto& screen = root.AddComponent<LocalVideoScreen>();
    root.AddComponent<engine::InputBlock>();  // a press on the video never reaches the board
    GameObject& dim = UiFactory::CreateStretched("Dim", root);
    dim.AddComponent<engine::Image>("", Color(0, 0, 0, 0.72f));  // catches the presses
    // The panel picture is square: the card keeps its shape.
    GameObject& card = UiFactory::CreateElement("Card", dim, {0.5f, 0.5f}, {0, 0}, {300, 300});
    card.AddComponent<engine::Image>("art/ui/panels/panel.svg");
    GameObject& icon = UiFactory::CreateElement("Icon", card, {0.5f, 1}, {0, -96}, {120, 120});
    icon.AddComponent<engine::Image>("art/icons/Ads.svg").preserveAspect = true;
    GameObject& label = UiFactory::CreateElement("Label", card, {0.5f, 0}, {0, 100}, {240, 40});
    auto& text = label.AddComponent<engine::Text>("", 26, Color::Hex(0x5A3418));
    text.SetKey("video.playing");
    text.outline = 0;
    GameObject& back = UiFactory::CreateElement("Bar", card, {0.5f, 0}, {0, 56}, {220, 26});
    back.AddComponent<engine::Image>("art/ui/bar_back.svg");
    GameObject& fill = UiFactory::CreateStretched("Fill", back, 4);
    auto& bar = fill.AddComponent<engine::Image>("art/ui/bar_fill.svg");
    bar.type = engine::Image::Type::Filled;
    screen.bar_ = &bar;
    root.SetActive(false);
    return screen;
}

void LocalVideoScreen::Show(float seconds) {
    gameObject().SetActive(true);
    engine::Image* bar = bar_.get();
    if (!bar) return;
    bar->fillAmount = 0;
    engine::Ref<engine::Image> target(bar);
    // Real time: the game clock is stopped while a video plays.
    engine::Tweens::Value(0, 1, seconds,
                          [target](float v) {
                              if (auto* b = target.get()) b->fillAmount = v;
                          })
        .Unscaled()
        .Link(bar);
}

void LocalVideoScreen::Hide() { gameObject().SetActive(false); }

}  // namespace MyGame
