#pragma once
// One slot of a Skeleton this frame: its tint and what it shows. Change the attachment through
// Skeleton::SetAttachment, which keeps `attachment` resolved against the skin in use.
#include "engine/anim/SlotData.h"
#include "engine/core/Color.h"

namespace engine {

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    int attachmentName = -1;  // what the slot asks for (SkeletonData::AttachmentNameId), -1: none
    int attachment = -1;      // what it shows: an index into SkeletonData::Attachments(), -1: nothing
};

}  // namespace engine
