#pragma once
// One popup template: the popup it makes and the factory that builds its object tree (the tree
// carries a Popup, or a class derived from it, on its root). The popup manager holds the list.
#include "core/PopupID.h"
#include "core/Template.h"

struct PopupTemplate {
    PopupID popupID = PopupID::None;
    Vestrel::GameCore::Template item;
};
