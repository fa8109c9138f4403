#pragma once
// The message popup every failure the player sees goes through: a title, a text and up to two
// buttons. SetData is called from the opener's callback; with no buttons (as every notice of the
// game is shown) it is dismissed with its close button or the back key. Every button also plays the
// click and closes the notice.
//
//     PopupDoor::Notice("RETRY", "Video Ads not available");   // from the layers below
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ButtonContent.h"
#include "ui/Popup.h"

class PopupNotice : public Korvel::Core::Popup {
public:
    std::vector<engine::Ref<engine::Button>> btns;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtContent;

    void SetData(const std::string& title, const std::string& content,
                 const std::vector<ButtonContent>& buttonContents = {});

    static void BuildTemplate(engine::GameObject& root);
};
