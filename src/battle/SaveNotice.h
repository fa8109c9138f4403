#pragma once
// The line the player sees while progress cannot be saved (a read-only or full storage, a damaged
// file that could not be moved aside): a banner over the top of every scene, shown while
// DataPersistent::SaveFailure() says why saving fails and gone once a save works again. The common
// scene start creates one per scene load. The profile layer only keeps the state; drawing it is this
// layer's business.
// When the popup framework arrives, the first failure of a run opens its notice popup as well
// (PopupDoor::Notice with the title and line below), and this banner stays as the reminder.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class SaveNotice : public engine::Component {
public:
    // The banner's line, "Progress cannot be saved" in English, by its string-table key.
    static constexpr std::string_view kLine = "save.failed";

    // A canvas over every other, holding the banner (hidden until a save fails).
    static SaveNotice& Create();
    void Update() override;
    bool Shown() const;

private:
    engine::Ref<engine::GameObject> banner_;
};
