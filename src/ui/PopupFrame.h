#pragma once
// The look every popup shares, for the popup templates to build on: the dimmed screen, a panel
// (rootObj) with its title ribbon and close button, the "Open" and "Close" animations, and the
// panel's buttons and labels. In the winter theme the panel wears snow and holly.
//
//     const PopupFrame::Parts parts = PopupFrame::Build(root, popup, {440, 300}, "notice.title");
//     PopupFrame::WideButton(*parts.body, {0.5f, 0}, {0, 56}, "common.ok");
//
// Titles and button labels are string-table keys (assets/text), so they follow the language.
//
// Open: the dim fades in while the panel pops up from 60 % past its size and settles (0.38 s).
// Close: the panel drops back and fades with the dim (0.3 s), inside the popup's 0.5 s close.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/AnimButton.h"
#include "ui/Popup.h"

class PopupFrame {
public:
    static constexpr const char* kPanel = "art/ui/popup/frame.svg";
    static constexpr float kPanelBorder = 60;
    static constexpr const char* kRibbon = "art/ui/panels/title_ribbon.svg";
    static constexpr const char* kClose = "art/ui/buttons/btn_close.svg";
    static constexpr const char* kGreen = "art/ui/buttons/btn_green.svg";
    static constexpr const char* kPurple = "art/ui/buttons/btn_purple.svg";
    static constexpr const char* kGrey = "art/ui/buttons/btn_grey.svg";
    // The dark brown of text written on the panel's cream.
    static constexpr engine::Color kInk = engine::Color(0.35f, 0.2f, 0.09f);
    static constexpr float kOpenSeconds = 0.38f;
    static constexpr float kCloseSeconds = 0.3f;

    struct Parts {
        engine::GameObject* root;  // the panel: the popup's rootObj
        engine::GameObject* body;  // the panel's content, which the animations move
        engine::Text* title;       // none without a title
        engine::Button* close;     // none when asked for none
    };

    // Builds, under a popup template's root: the dim, a panel of `size` canvas units in the middle
    // of the screen (`offsetY` above it), a title ribbon when `titleKey` is given, a close button
    // when `closeButton`, and the animator; fills the popup's rootObj, btnClose and animator.
    static Parts Build(engine::GameObject& root, Korvel::Core::Popup& popup, engine::Vec2 size,
                       std::string titleKey, bool closeButton = true, float offsetY = 0);
    // The "Open" and "Close" states over a dim and a panel body.
    static void AddAnimator(engine::GameObject& root, engine::GameObject& dim, engine::GameObject& body);

    // A raised button with the text of `labelKey`, `size` canvas units (the buttons' pictures are
    // 260 x 100).
    static engine::Button& WideButton(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                                      std::string labelKey, const char* picture = kGreen,
                                      engine::Vec2 size = {200, 77});
    // The same as a highlighted button: a notice dot on its corner shows while it is highlighted.
    static AnimButton& HighlightButton(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                                       std::string labelKey, const char* picture = kGreen,
                                       engine::Vec2 size = {200, 77});
    // The label a button built here shows.
    static engine::Text* ButtonLabel(const engine::Button& button);
    // A progress bar of `size` canvas units (a Slider cropping its filled picture), at 0.
    static engine::Slider& Bar(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size);
    // A label in the panel's ink, or white with an outline for labels on coloured art.
    static engine::Text& Label(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size, std::string text, float fontSize, bool onPanel = true);
    // A list cell: an element of `size` canvas units on the cells' panel picture (its corners kept).
    static engine::GameObject& Cell(engine::GameObject& parent, std::string name, engine::Vec2 size);
    // A picture that keeps its shape and lets presses through.
    static engine::Image& Picture(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                                  engine::Vec2 size, std::string picture);
};
