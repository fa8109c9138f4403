#pragma once
// A small panel for a screen that is not in the game yet (the shop, cards, collection and the
// developer panel, until their popups arrive): its title names the screen, and it closes like any
// popup.
#include <string>

#include "core/PopupID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupComingSoon : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtContent;

    // The string-table key of the title of the screen asked for.
    static std::string TitleOf(PopupID screen);
    void SetData(PopupID screen);

    static void BuildTemplate(engine::GameObject& root);
};
