#include "engine/anim/Animation.h"

#include <algorithm>
#include <array>

#include "engine/anim/Skeleton.h"

namespace engine {

void Animation::Finish() {
    std::stable_sort(events.begin(), events.end(),
                     [](const EventKey& l, const EventKey& r) { return l.time < r.time; });
    duration = 0;
    for (const auto& t : bones) duration = std::max(duration, t.keys.LastTime());
    for (const auto& t : colors) duration = std::max(duration, t.keys.LastTime());
    for (const auto& t : attachments)
        if (!t.times.empty()) duration = std::max(duration, t.times.back());
    if (!events.empty()) duration = std::max(duration, events.back().time);
    if (!drawOrder.empty()) duration = std::max(duration, drawOrder.back().time);
}

std::vector<float> Animation::EventTimes(std::string_view eventName) const {
    std::vector<float> times;
    for (const EventKey& key : events)
        if (key.name == eventName) times.push_back(key.time);
    return times;
}

std::optional<float> Animation::FirstEventTime(std::string_view eventName) const {
    for (const EventKey& key : events)
        if (key.name == eventName) return key.time;
    return std::nullopt;
}

namespace {
// Writes one keyed bone property; without values it puts back the setup pose.
void SetBoneProperty(Bone& bone, Animation::BoneProperty property, const float* v) {
    using P = Animation::BoneProperty;
    const BoneData& setup = *bone.data;
    switch (property) {
        case P::Rotate:
            bone.rotation = setup.rotation + (v ? v[0] : 0);
            break;
        case P::Translate:
            bone.x = setup.x + (v ? v[0] : 0);
            bone.y = setup.y + (v ? v[1] : 0);
            break;
        case P::TranslateX:
            bone.x = setup.x + (v ? v[0] : 0);
            break;
        case P::TranslateY:
            bone.y = setup.y + (v ? v[0] : 0);
            break;
        case P::Scale:
            bone.scaleX = setup.scaleX * (v ? v[0] : 1);
            bone.scaleY = setup.scaleY * (v ? v[1] : 1);
            break;
        case P::ScaleX:
            bone.scaleX = setup.scaleX * (v ? v[0] : 1);
            break;
        case P::ScaleY:
            bone.scaleY = setup.scaleY * (v ? v[0] : 1);
            break;
    }
}

// Writes `count` colour channels from `first` on; without values, the setup colour's.
void SetSlotChannels(Slot& slot, int first, int count, const float* v) {
    const Color& setup = slot.data->color;
    const float channels[4] = {setup.r, setup.g, setup.b, setup.a};
    float* target[4] = {&slot.color.r, &slot.color.g, &slot.color.b, &slot.color.a};
    for (int c = 0; c < count; ++c) *target[first + c] = v ? v[c] : channels[first + c];
}
}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    std::array<float, 4> v{};
    for (const BoneTimeline& timeline : bones) {
        const bool keyed = time >= timeline.keys.Time(0);
        if (keyed) timeline.keys.Evaluate(time, std::span(v.data(), timeline.keys.ValueCount()));
        SetBoneProperty(skeleton.GetBone(timeline.bone), timeline.property, keyed ? v.data() : nullptr);
    }
    for (const ColorTimeline& timeline : colors) {
        const int count = timeline.keys.ValueCount();
        const bool keyed = time >= timeline.keys.Time(0);
        if (keyed) timeline.keys.Evaluate(time, std::span(v.data(), count));
        SetSlotChannels(skeleton.GetSlot(timeline.slot), timeline.firstChannel, count,
                        keyed ? v.data() : nullptr);
    }
    for (const AttachmentTimeline& timeline : attachments) {
        const Slot& slot = skeleton.GetSlot(timeline.slot);
        const auto next = std::upper_bound(timeline.times.begin(), timeline.times.end(), time);
        const int name = next == timeline.times.begin() ? slot.data->attachmentName
                                                        : timeline.names[next - timeline.times.begin() - 1];
        // Re-resolving only on a change keeps the skin lookup out of the steady state.
        if (slot.attachmentName != name) skeleton.SetAttachment(timeline.slot, name);
    }
    if (!drawOrder.empty()) {
        const auto next = std::upper_bound(drawOrder.begin(), drawOrder.end(), time,
                                           [](float t, const DrawOrderKey& key) { return t < key.time; });
        if (next == drawOrder.begin())
            skeleton.SetDrawOrder({});
        else
            skeleton.SetDrawOrder((next - 1)->offsets);
    }
}

void Animation::ResetKeyed(Skeleton& skeleton) const {
    for (const BoneTimeline& timeline : bones)
        SetBoneProperty(skeleton.GetBone(timeline.bone), timeline.property, nullptr);
    for (const ColorTimeline& timeline : colors)
        SetSlotChannels(skeleton.GetSlot(timeline.slot), timeline.firstChannel, timeline.keys.ValueCount(),
                        nullptr);
    for (const AttachmentTimeline& timeline : attachments)
        skeleton.SetAttachment(timeline.slot, skeleton.GetSlot(timeline.slot).data->attachmentName);
    if (!drawOrder.empty()) skeleton.SetDrawOrder({});
}

}  // namespace engine
