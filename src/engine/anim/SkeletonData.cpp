#include "engine/anim/SkeletonData.h"

namespace engine {

int SkeletonData::Find(const Index& index, std::string_view key) {
    const auto it = index.find(key);
    return it == index.end() ? -1 : it->second;
}

int SkeletonData::Insert(Index& index, std::string_view key, int value) {
    return index.emplace(std::string(key), value).second ? value : -1;
}

const Skin* SkeletonData::FindSkin(std::string_view skin) const {
    const int i = Find(skinIndex, skin);
    return i < 0 ? nullptr : &skins[i];
}

const Animation* SkeletonData::FindAnimation(std::string_view animation) const {
    const int i = Find(animationIndex, animation);
    return i < 0 ? nullptr : &animations[i];
}

int SkeletonData::AddBone(BoneData bone) {
    bone.index = static_cast<int>(bones.size());
    if (Insert(boneIndex, bone.name, bone.index) < 0) return -1;
    bones.push_back(std::move(bone));
    return bones.back().index;
}

int SkeletonData::AddSlot(SlotData slot) {
    slot.index = static_cast<int>(slots.size());
    if (Insert(slotIndex, slot.name, slot.index) < 0) return -1;
    slots.push_back(std::move(slot));
    return slots.back().index;
}

int SkeletonData::AddSkin(Skin skin) {
    if (Insert(skinIndex, skin.Name(), static_cast<int>(skins.size())) < 0) return -1;
    skins.push_back(std::move(skin));
    return static_cast<int>(skins.size()) - 1;
}

int SkeletonData::AddAttachment(RegionAttachment attachment) {
    attachments.push_back(std::move(attachment));
    return static_cast<int>(attachments.size()) - 1;
}

int SkeletonData::AddEvent(EventData event) {
    if (Insert(eventIndex, event.name, static_cast<int>(events.size())) < 0) return -1;
    events.push_back(std::move(event));
    return static_cast<int>(events.size()) - 1;
}

int SkeletonData::AddAnimation(Animation animation) {
    if (Insert(animationIndex, animation.Name(), static_cast<int>(animations.size())) < 0) return -1;
    animations.push_back(std::move(animation));
    return static_cast<int>(animations.size()) - 1;
}

int SkeletonData::InternAttachmentName(std::string_view attachment) {
    const int id = static_cast<int>(attachmentNames.size());
    const auto [it, added] = attachmentNameIndex.emplace(std::string(attachment), id);
    if (added) attachmentNames.emplace_back(attachment);
    return it->second;
}

}  // namespace engine
