#pragma once
// Everything loaded from one skeleton file: bones, slots, skins with their region attachments,
// events and animations. Read-only once built (SkeletonJson builds it) and shared by every
// Skeleton and AnimationState made from it, which keep a pointer to it: it must outlive them and
// stay where it is (keep it in a std::unique_ptr or a stable container).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/BoneData.h"
#include "engine/anim/EventData.h"
#include "engine/anim/RegionAttachment.h"
#include "engine/anim/Skin.h"
#include "engine/anim/SlotData.h"

namespace engine {

class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;
    SkeletonData(SkeletonData&&) = default;
    SkeletonData& operator=(SkeletonData&&) = default;

    const std::string& Name() const { return name; }  // the file it came from, for log lines

    const std::vector<BoneData>& Bones() const { return bones; }
    const std::vector<int>& BoneUpdateOrder() const { return updateOrder; }  // parents before children
    const std::vector<SlotData>& Slots() const { return slots; }
    const std::vector<Skin>& Skins() const { return skins; }  // in the file's order
    const std::vector<RegionAttachment>& Attachments() const { return attachments; }
    const std::vector<EventData>& Events() const { return events; }
    const std::vector<Animation>& Animations() const { return animations; }

    // -1 (or nullptr) when there is no such name.
    int FindBone(std::string_view bone) const { return Find(boneIndex, bone); }
    int FindSlot(std::string_view slot) const { return Find(slotIndex, slot); }
    int FindEvent(std::string_view event) const { return Find(eventIndex, event); }
    const Skin* FindSkin(std::string_view skin) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view animation) const;
    // Attachment names are shared by all skins: "body" in one skin and "body" in another are the
    // same name, which is what lets a skin change replace what a slot shows.
    int AttachmentNameId(std::string_view attachment) const { return Find(attachmentNameIndex, attachment); }
    const std::string& AttachmentName(int id) const { return attachmentNames[id]; }

    // Building (SkeletonJson). Each Add returns the new entry's index, or -1 for a duplicate name.
    int AddBone(BoneData bone);
    int AddSlot(SlotData slot);
    int AddSkin(Skin skin);
    int AddAttachment(RegionAttachment attachment);
    int AddEvent(EventData event);
    int AddAnimation(Animation animation);
    int InternAttachmentName(std::string_view attachment);
    void SetName(std::string file) { name = std::move(file); }
    void SetBoneParent(int bone, int parent) { bones[bone].parent = parent; }
    void SetBoneUpdateOrder(std::vector<int> order) { updateOrder = std::move(order); }
    void SetSlotAttachment(int slot, int attachmentName) { slots[slot].attachmentName = attachmentName; }

private:
    using Index = std::map<std::string, int, std::less<>>;
    static int Find(const Index& index, std::string_view key);
    static int Insert(Index& index, std::string_view key, int value);

    std::string name;
    std::vector<BoneData> bones;
    std::vector<int> updateOrder;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<RegionAttachment> attachments;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::vector<std::string> attachmentNames;
    Index boneIndex, slotIndex, skinIndex, eventIndex, animationIndex, attachmentNameIndex;
};

}  // namespace engine
