#pragma once
// The setup state of one slot: the bone it follows, its tint and the attachment it shows before
// any animation. Slots are drawn in the order they are listed unless an animation reorders them.
#include <string>

#include "engine/core/Color.h"

namespace engine {

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    int attachmentName = -1;  // SkeletonData::AttachmentNameId, -1 for an empty slot
};

}  // namespace engine
