#pragma once
// One posed instance of a SkeletonData: what a unit or a portrait carries. Animations write the
// bones' local transforms and the slots; UpdateWorldTransform then places every bone in the world
// (parents first), and BuildDrawList turns the visible region attachments into pictures for the
// renderer. The skeleton's own position and scale place it in the world; a negative scaleX
// mirrors it (the way a unit faces left).
//
//     Skeleton skeleton(data);
//     skeleton.SetSkin("red");
//     state.Update(dt);  state.Apply(skeleton);
//     skeleton.x = 3; skeleton.scaleX = facingRight ? 1 : -1;
//     skeleton.UpdateWorldTransform();
//     for (const RegionDraw& draw : skeleton.BuildDrawList()) ...
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Bone.h"
#include "engine/anim/RegionDraw.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Slot.h"
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& Data() const { return *data; }

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    Color color;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // colours, attachments and draw order

    // "" leaves only the default skin. An unknown name is logged and changes nothing.
    bool SetSkin(std::string_view skin);
    const Skin* CurrentSkin() const { return skin; }

    int FindBone(std::string_view bone) const { return data->FindBone(bone); }
    Bone& GetBone(int bone) { return bones[bone]; }
    const Bone& GetBone(int bone) const { return bones[bone]; }
    std::span<Bone> Bones() { return bones; }
    std::span<const Bone> Bones() const { return bones; }
    // World position after the last UpdateWorldTransform; none for an unknown bone.
    std::optional<Vec2> BoneWorldPosition(std::string_view bone) const;

    int FindSlot(std::string_view slot) const { return data->FindSlot(slot); }
    Slot& GetSlot(int slot) { return slots[slot]; }
    const Slot& GetSlot(int slot) const { return slots[slot]; }
    // "" empties the slot. False (and logged) for an unknown slot, or for an attachment that
    // neither the current skin nor the default skin holds for that slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    // By SkeletonData::AttachmentNameId (-1 empties); what animations use. A name the skins do
    // not hold for this slot leaves it showing nothing.
    void SetAttachment(int slot, int attachmentName);

    const std::vector<int>& DrawOrder() const { return drawOrder; }
    // The setup order with some slots moved (slot, places), as draw order keys store it; an
    // impossible list leaves the setup order.
    void SetDrawOrder(std::span<const std::pair<int, int>> offsets);

    void UpdateWorldTransform();

    // In draw order, every slot showing a region attachment that is not fully transparent. Uses
    // the world transforms of the last UpdateWorldTransform. The list is owned by the skeleton and
    // reused: building it allocates nothing after construction.
    const std::vector<RegionDraw>& BuildDrawList();

    // The draw order the offsets give over `slotCount` slots (in setup order), or false when two
    // slots would land on one place or off the list. `unchanged` is scratch space.
    static bool DrawOrderFromOffsets(std::span<const std::pair<int, int>> offsets, int slotCount,
                                     std::vector<int>& order, std::vector<int>& unchanged);

private:
    int Resolve(int slot, int attachmentName) const;

    const SkeletonData* data;
    const Skin* skin = nullptr;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int> drawOrder;
    std::vector<int> unchangedScratch;
    std::vector<RegionDraw> drawList;
};

}  // namespace engine
