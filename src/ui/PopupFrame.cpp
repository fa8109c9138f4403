#include "ui/PopupFrame.h"

#include "battle/Theme_UI.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ModalDim.h"
#include "engine/ui/UiFactory.h"

using engine::Ease;
using engine::GameObject;
using engine::UiFactory;
using engine::Vec2;

namespace {
// Winter dress, shown only in that theme: snow along the panel's top edge (under the ribbon and the
// close button) and holly on the ribbon's end.
ThemeItems& WinterSnow(GameObject& root, GameObject& panel, Vec2 size) {
    auto& themed = root.AddComponent<Theme_UI>();
    ThemeItems& noel = themed.themeObjectsList.emplace_back();
    noel.theme = Korvel::Core::Theme::Noel;
    GameObject& snow = UiFactory::CreateElement("Snow", panel, {0.5f, 1}, {0, -4}, {size.x - 16, 30});
    snow.AddComponent<engine::Image>("art/ui/popup/snow_cap.svg").raycastTarget = false;
    noel.listObjects.emplace_back(&snow);
    return noel;
}
}  // namespace

PopupFrame::Parts PopupFrame::Build(GameObject& root, Korvel::Core::Popup& popup, Vec2 size,
                                    std::string titleKey, bool closeButton, float offsetY) {
    GameObject& dim = engine::ModalDim::Create(root);
    GameObject& panel = UiFactory::CreateElement("Root", root, {0.5f, 0.5f}, {0, offsetY}, size);
    GameObject& body = UiFactory::CreateStretched("Body", panel);
    body.AddComponent<engine::CanvasGroup>();
    auto& frame = body.AddComponent<engine::Image>(kPanel);
    frame.type = engine::Image::Type::Sliced;
    frame.border = kPanelBorder;

    Parts parts{&panel, &body, nullptr, nullptr};
    ThemeItems& winter = WinterSnow(root, body, size);
    if (!titleKey.empty()) {
        const float width = std::min(size.x - 110, 360.f);
        GameObject& ribbon = Picture(body, {0.5f, 1}, {0, 4}, {width, 80}, kRibbon).gameObject();
        GameObject& snow = UiFactory::CreateElement("Snow", ribbon, {0.5f, 1}, {0, -6}, {width * 0.78f, 22});
        snow.AddComponent<engine::Image>("art/ui/popup/snow_cap.svg").raycastTarget = false;
        winter.listObjects.emplace_back(&snow);
        parts.title =
            &Label(ribbon, {0.5f, 0.5f}, {0, 6}, {width - 90, 48}, "", 34, false).SetKey(std::move(titleKey));
        winter.listObjects.emplace_back(
            &Picture(ribbon, {0, 0.5f}, {22, 10}, {46, 40}, "art/ui/popup/holly.svg").gameObject());
    }
    if (closeButton) {
        GameObject& close = UiFactory::CreateElement("btnClose", body, {1, 1}, {-14, -14}, {66, 68});
        close.AddComponent<engine::Image>(kClose).preserveAspect = true;
        parts.close = &close.AddComponent<engine::Button>();
        popup.btnClose = parts.close;
    }
    popup.rootObj = panel.GetComponent<engine::RectTransform>();
    AddAnimator(root, dim, body);
    popup.animator = root.GetComponent<engine::Animator>();
    return parts;
}

void PopupFrame::AddAnimator(GameObject& root, GameObject& dim, GameObject& body) {
    auto& animator = root.AddComponent<engine::Animator>();
    engine::CanvasGroup& shade = engine::ModalDim::Group(dim);
    engine::CanvasGroup& group = *body.GetComponent<engine::CanvasGroup>();
    engine::Transform& t = body.transform();
    using Track = engine::AnimatorTrack;
    // The panel is faint but drawn from the first frame, so an opening shows at once.
    engine::AnimatorState& open = animator.AddState("Open");
    open.tracks = {Track::Fade(shade, 0, 1, 0.2f, Ease::OutQuad), Track::Fade(group, 0.25f, 1, 0.12f),
                   Track::Scale(t, 0.6f, 1.06f, 0.24f, Ease::OutCubic),
                   Track::Scale(t, 1.06f, 1, 0.14f, Ease::InOutSine, 0.24f)};
    engine::AnimatorState& close = animator.AddState("Close");
    close.tracks = {Track::Scale(t, 1, 1.04f, 0.08f, Ease::OutQuad),
                    Track::Scale(t, 1.04f, 0.7f, 0.2f, Ease::InCubic, 0.08f),
                    Track::Fade(group, 1, 0, 0.18f, Ease::InQuad, 0.1f),
                    Track::Fade(shade, 1, 0, 0.26f, Ease::InQuad, 0.04f)};
}

namespace {
// A button's picture and label on a new element; the caller adds the button.
GameObject& ButtonFace(GameObject& parent, Vec2 anchor, Vec2 position, std::string labelKey,
                       const char* picture, Vec2 size) {
    GameObject& object = UiFactory::CreateElement("Button", parent, anchor, position, size);
    object.AddComponent<engine::Image>(picture).preserveAspect = true;
    PopupFrame::Label(object, {0.5f, 0.5f}, {0, 3}, {size.x - 36, size.y * 0.5f}, "", size.y * 0.4f, false)
        .SetKey(std::move(labelKey));
    return object;
}
}  // namespace

engine::Button& PopupFrame::WideButton(GameObject& parent, Vec2 anchor, Vec2 position, std::string labelKey,
                                       const char* picture, Vec2 size) {
    return ButtonFace(parent, anchor, position, std::move(labelKey), picture, size)
        .AddComponent<engine::Button>();
}

AnimButton& PopupFrame::HighlightButton(GameObject& parent, Vec2 anchor, Vec2 position, std::string labelKey,
                                        const char* picture, Vec2 size) {
    GameObject& object = ButtonFace(parent, anchor, position, std::move(labelKey), picture, size);
    auto& button = object.AddComponent<AnimButton>();
    GameObject& dot = UiFactory::CreateElement("Highlight", object, {1, 1}, {-14, -12}, {30, 30});
    dot.AddComponent<engine::Image>("art/ui/hud/notice_dot.svg").raycastTarget = false;
    button.onObj = &dot;
    button.SetHighlight(false);
    return button;
}

engine::Text* PopupFrame::ButtonLabel(const engine::Button& button) {
    return button.gameObject().GetComponentInChildren<engine::Text>();
}

engine::Slider& PopupFrame::Bar(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& bar = UiFactory::CreateElement("Bar", parent, anchor, position, size);
    bar.AddComponent<engine::Image>("art/ui/bar_back.svg").raycastTarget = false;
    GameObject& fill = UiFactory::CreateStretched("Fill", bar, 4);
    auto& slider = bar.AddComponent<engine::Slider>();
    engine::Image& picture = fill.AddComponent<engine::Image>("art/ui/bar_fill.svg");
    picture.raycastTarget = false;
    slider.fillImage = &picture;
    slider.SetValue(0);
    return slider;
}

engine::Text& PopupFrame::Label(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, std::string text,
                                float fontSize, bool onPanel) {
    GameObject& object = UiFactory::CreateElement("Label", parent, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>(std::move(text), fontSize);
    if (onPanel) {
        label.color = kInk;
        label.outline = 0;
    } else {
        label.outline = 3;
    }
    return label;
}

GameObject& PopupFrame::Cell(GameObject& parent, std::string name, Vec2 size) {
    GameObject& cell = UiFactory::CreateElement(std::move(name), parent, {0.5f, 0.5f}, {0, 0}, size);
    auto& bg = cell.AddComponent<engine::Image>("art/ui/panels/cell.svg");
    bg.type = engine::Image::Type::Sliced;
    bg.border = 24;
    return cell;
}

engine::Image& PopupFrame::Picture(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                   std::string picture) {
    GameObject& object = UiFactory::CreateElement("Picture", parent, anchor, position, size);
    auto& image = object.AddComponent<engine::Image>(std::move(picture));
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}
