#include "ui/PopupComingSoon.h"

#include "ui/PopupFrame.h"

std::string PopupComingSoon::TitleOf(PopupID screen) {
    switch (screen) {
        case PopupID::PopupShop:
            return "coming_soon.shop";
        case PopupID::PopupCard:
            return "coming_soon.skills";
        case PopupID::PopupCheat:
            return "coming_soon.developer";
        default:
            return "coming_soon.title";
    }
}

void PopupComingSoon::SetData(PopupID screen) {
    if (engine::Text* title = txtTitle.get()) title->SetKey(TitleOf(screen));
}

void PopupComingSoon::BuildTemplate(engine::GameObject& root) {
    auto& soon = root.AddComponent<PopupComingSoon>();
    const PopupFrame::Parts parts = PopupFrame::Build(root, soon, {440, 340}, "coming_soon.title");
    soon.txtTitle = parts.title;
    PopupFrame::Picture(*parts.body, {0.5f, 1}, {0, -120}, {110, 110}, "art/ui/popup/icon_soon.svg");
    engine::Text& text = PopupFrame::Label(*parts.body, {0.5f, 0}, {0, 92}, {360, 70}, "", 26);
    text.SetKey("coming_soon.text");
    text.wrap = true;
    soon.txtContent = &text;
}
