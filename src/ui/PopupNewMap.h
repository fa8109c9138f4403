#pragma once
// A new map's announcement. Nothing in the game opens it; it keeps its template so that content
// naming it still finds one.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/Popup.h"

class PopupNewMap : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Image> mapIcon;

    static void BuildTemplate(engine::GameObject& root);
};
