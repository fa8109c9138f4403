#include "ui/PopupComingSoon.h"

#include "ui/PopupFrame.h"

std::string PopupComingSoon::TitleOf(PopupID screen) {
    switch (screen) {
        case PopupID::PopupShop:
            return "SHOP";
        case PopupID::PopupCard:
            return "SKILLS";
        case PopupID::PopupCollection:
            return "COLLECTION";
        case PopupID::PopupCheat:
            return "DEVELOPER";
        default:
            return "COMING SOON";
    }
}

void PopupComingSoon::SetData(PopupID screen) {
    if (engine::Text* title = txtTitle.get()) title->text = TitleOf(screen);
}

void PopupComingSoon::BuildTemplate(engine::GameObject& root) {
    auto& soon = root.AddComponent<PopupComingSoon>();
    const PopupFrame::Parts parts = PopupFrame::Build(root, soon, {440, 340}, "COMING SOON");
    soon.txtTitle = parts.title;
    PopupFrame::Picture(*parts.body, {0.5f, 1}, {0, -120}, {110, 110}, "art/ui/popup/icon_soon.svg");
    engine::Text& text = PopupFrame::Label(*parts.body, {0.5f, 0}, {0, 92}, {360, 70},
                                           "Coming soon!\nStay tuned, commander.", 26);
    text.wrap = true;
    soon.txtContent = &text;
}
