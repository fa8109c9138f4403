#include "ui/PopupNewMap.h"

#include "ui/PopupFrame.h"

void PopupNewMap::BuildTemplate(engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupNewMap>();
    popup.popupID = PopupID::PopupNewMap;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {460, 420}, "new_map.title");
    popup.mapIcon =
        &PopupFrame::Picture(*frame.body, {0.5f, 0.5f}, {0, -10}, {360, 250}, "art/maps/map_1.svg");
}
