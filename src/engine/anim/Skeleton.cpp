#include "engine/anim/Skeleton.h"

#include <cmath>
#include <numeric>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.f;

// Rotation, scale and shear of a bone as a matrix. Shear tilts each axis on its own, so the x
// axis turns by rotation + shearX and the y axis by rotation + 90 + shearY.
Affine2D LocalMatrix(const Bone& bone) {
    const float rx = (bone.rotation + bone.shearX) * kRadians;
    const float ry = (bone.rotation + bone.shearY) * kRadians;
    return {std::cos(rx) * bone.scaleX,
            std::sin(rx) * bone.scaleX,
            -std::sin(ry) * bone.scaleY,
            std::cos(ry) * bone.scaleY,
            bone.x,
            bone.y};
}
}  // namespace

Skeleton::Skeleton(const SkeletonData& data) : data(&data) {
    const auto& boneData = data.Bones();
    bones.resize(boneData.size());
    for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &boneData[i];
    const auto& slotData = data.Slots();
    slots.resize(slotData.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &slotData[i];
    drawOrder.reserve(slots.size());
    unchangedScratch.reserve(slots.size());
    drawList.reserve(slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots) {
        slot.color = slot.data->color;
        SetAttachment(slot.data->index, slot.data->attachmentName);
    }
    drawOrder.resize(slots.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* next = nullptr;
    if (!name.empty()) {
        next = data->FindSkin(name);
        if (!next) {
            Log::Error(data->Name() + ": skin \"" + std::string(name) + "\" not found");
            return false;
        }
    }
    skin = next;
    // Slots keep asking for the same names; the new skin decides what those names show.
    for (Slot& slot : slots) slot.attachment = Resolve(slot.data->index, slot.attachmentName);
    return true;
}

std::optional<Vec2> Skeleton::BoneWorldPosition(std::string_view name) const {
    const int bone = FindBone(name);
    if (bone < 0) return std::nullopt;
    return bones[bone].WorldPosition();
}

int Skeleton::Resolve(int slot, int attachmentName) const {
    if (attachmentName < 0) return -1;
    int found = skin ? skin->Find(slot, attachmentName) : Skin::kMissing;
    if (found == Skin::kMissing)
        if (const Skin* fallback = data->DefaultSkin(); fallback && fallback != skin)
            found = fallback->Find(slot, attachmentName);
    return found < 0 ? -1 : found;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    const int slot = FindSlot(slotName);
    if (slot < 0) {
        Log::Error(data->Name() + ": slot \"" + std::string(slotName) + "\" not found");
        return false;
    }
    if (attachment.empty()) {
        SetAttachment(slot, -1);
        return true;
    }
    const int id = data->AttachmentNameId(attachment);
    const bool held =
        id >= 0 && ((skin && skin->Find(slot, id) != Skin::kMissing) ||
                    (data->DefaultSkin() && data->DefaultSkin()->Find(slot, id) != Skin::kMissing));
    if (!held) {
        Log::Error(data->Name() + ": slot \"" + std::string(slotName) + "\": attachment \"" +
                   std::string(attachment) + "\" not found");
        return false;
    }
    SetAttachment(slot, id);
    return true;
}

void Skeleton::SetAttachment(int slot, int attachmentName) {
    Slot& target = slots[slot];
    target.attachmentName = attachmentName;
    target.attachment = Resolve(slot, attachmentName);
}

bool Skeleton::DrawOrderFromOffsets(std::span<const std::pair<int, int>> offsets, int slotCount,
                                    std::vector<int>& order, std::vector<int>& unchanged) {
    order.assign(static_cast<size_t>(slotCount), -1);
    unchanged.clear();
    int nextUntouched = 0;
    for (const auto& [slot, offset] : offsets) {
        // Offsets come in setup order; the slots between two moved ones keep their relative order.
        if (slot < nextUntouched || slot >= slotCount) return false;
        while (nextUntouched < slot) unchanged.push_back(nextUntouched++);
        nextUntouched = slot + 1;
        const long long place = static_cast<long long>(slot) + offset;
        if (place < 0 || place >= slotCount || order[place] != -1) return false;
        order[place] = slot;
    }
    while (nextUntouched < slotCount) unchanged.push_back(nextUntouched++);
    auto fill = unchanged.begin();
    for (int& entry : order)
        if (entry == -1) entry = *fill++;
    return true;
}

void Skeleton::SetDrawOrder(std::span<const std::pair<int, int>> offsets) {
    const int count = static_cast<int>(slots.size());
    if (!DrawOrderFromOffsets(offsets, count, drawOrder, unchangedScratch)) {
        drawOrder.resize(slots.size());
        std::iota(drawOrder.begin(), drawOrder.end(), 0);
    }
}

void Skeleton::UpdateWorldTransform() {
    const Affine2D placement{scaleX, 0, 0, scaleY, x, y};
    for (const int index : data->BoneUpdateOrder()) {
        Bone& bone = bones[index];
        const int parent = bone.data->parent;
        bone.world = (parent < 0 ? placement : bones[parent].world) * LocalMatrix(bone);
    }
}

const std::vector<RegionDraw>& Skeleton::BuildDrawList() {
    drawList.clear();
    const auto& attachments = data->Attachments();
    for (const int index : drawOrder) {
        const Slot& slot = slots[index];
        if (slot.attachment < 0) continue;
        const RegionAttachment& region = attachments[slot.attachment];
        const Color tint = color * slot.color * region.color;
        if (tint.a <= 0) continue;
        drawList.push_back({region.picture, bones[slot.data->bone].world * region.local, tint, index});
    }
    return drawList;
}

}  // namespace engine
