#pragma once
// One animation of a skeleton: keyed bone rotations, translations and scales, slot attachments
// and colours, events and draw order changes. Stateless: Apply poses a Skeleton at a time given in
// the animation's own seconds; AnimationState decides which time that is and fires the events.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Keyframes.h"

namespace engine {

class Skeleton;

class Animation {
public:
    enum class BoneProperty : uint8_t { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY };
    struct BoneTimeline {
        int bone = 0;
        BoneProperty property = BoneProperty::Rotate;
        Keyframes keys;  // rotate: degrees added to the setup pose; translate: added; scale: multiplied
    };
    struct ColorTimeline {
        int slot = 0;
        int firstChannel = 0;  // rgba: 0 with 4 values, rgb: 0 with 3, alpha: 3 with 1
        Keyframes keys;
    };
    struct AttachmentTimeline {
        int slot = 0;
        std::vector<float> times;
        std::vector<int> names;  // SkeletonData::AttachmentNameId, -1 to empty the slot
    };
    struct EventKey {
        float time = 0;
        int event = 0;  // index into SkeletonData::Events()
        std::string name;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };
    struct DrawOrderKey {
        float time = 0;
        std::vector<std::pair<int, int>> offsets;  // (slot, places moved from its setup position)
    };

    explicit Animation(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    // The natural length at speed 1: the time of the last key of any timeline.
    float Duration() const { return duration; }
    const std::vector<EventKey>& Events() const { return events; }  // in time order
    std::vector<float> EventTimes(std::string_view eventName) const;
    std::optional<float> FirstEventTime(std::string_view eventName) const;

    // Poses the skeleton at `time` (0..Duration()). Before a timeline's first key its property reads
    // the setup pose.
    void Apply(Skeleton& skeleton, float time) const;
    // Puts back the setup pose of everything this animation keys, so that what it leaves behind
    // does not linger under the next animation.
    void ResetKeyed(Skeleton& skeleton) const;

    // Building (SkeletonJson): add timelines, then Finish once.
    void Add(BoneTimeline timeline) { bones.push_back(std::move(timeline)); }
    void Add(ColorTimeline timeline) { colors.push_back(std::move(timeline)); }
    void Add(AttachmentTimeline timeline) { attachments.push_back(std::move(timeline)); }
    void Add(EventKey key) { events.push_back(std::move(key)); }
    void Add(DrawOrderKey key) { drawOrder.push_back(std::move(key)); }
    void Finish();

private:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<EventKey> events;
    std::vector<DrawOrderKey> drawOrder;  // in time order
};

}  // namespace engine
