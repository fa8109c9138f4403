#pragma once
// A small state machine of interface animations: named states ("Open", "Close"), each a set of
// tracks that move one property of one element (scale, opacity, position, rotation) from a value to
// another along an easing curve, after a delay. Tracks of one property follow each other in list
// order. Popups play one state as they show and another as they close.
//
//     AnimatorState& open = animator.AddState("Open");
//     open.tracks.push_back(AnimatorTrack::Scale(panel.transform(), 0.6f, 1, 0.35f, Ease::OutBack));
//     animator.Play("Open");
//
// Playing a state poses its first instant at once, so the frame that shows an element already draws
// it as the state begins; the state then advances on real time, so interface animations keep moving
// while the game clock is stopped. A finished state holds its last pose and stays the current clip,
// as a one-shot clip does. Playing allocates nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class Transform;

struct AnimatorTrack {
    enum class Property { Scale, Alpha, X, Y, Rotation };

    Ref<Component> target;  // a Transform (Scale, Rotation), a RectTransform (X, Y) or a CanvasGroup
    Property property = Property::Scale;
    float from = 0, to = 0;
    float delay = 0, duration = 0;
    Ease ease = Ease::Linear;

    static AnimatorTrack Scale(Transform& t, float from, float to, float duration, Ease ease = Ease::Linear,
                               float delay = 0);
    static AnimatorTrack Rotation(Transform& t, float from, float to, float duration,
                                  Ease ease = Ease::Linear, float delay = 0);
    static AnimatorTrack Fade(CanvasGroup& group, float from, float to, float duration,
                              Ease ease = Ease::Linear, float delay = 0);
    // The anchored position's x or y.
    static AnimatorTrack MoveX(RectTransform& rect, float from, float to, float duration,
                               Ease ease = Ease::Linear, float delay = 0);
    static AnimatorTrack MoveY(RectTransform& rect, float from, float to, float duration,
                               Ease ease = Ease::Linear, float delay = 0);

    float end() const { return delay + duration; }
    // Writes the value at `seconds` into the element; nothing once the element is gone.
    void Sample(float seconds) const;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorTrack> tracks;
    bool loop = false;

    // The clip's length: when its last track ends.
    float length() const;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    // Played whenever the element is shown (a looping spinner); empty for none.
    std::string playOnEnable;

    AnimatorState& AddState(std::string name);
    const AnimatorState* FindState(std::string_view name) const;

    // Starts the named state from its beginning and poses it; false (and nothing changes) when the
    // animator has no such state.
    bool Play(std::string_view name);
    // The current clip (the state last played, finished or not), or none.
    const AnimatorState* current() const {
        return current_ >= 0 ? &states[static_cast<size_t>(current_)] : nullptr;
    }
    float CurrentClipLength() const { return current() ? current()->length() : 0; }
    float time() const { return time_; }
    bool IsPlaying(std::string_view name) const;
    // Jumps the current state to its end pose.
    void Finish();

    void OnEnable() override;
    void Update() override;

private:
    void Pose() const;

    int current_ = -1;
    float time_ = 0;
};

}  // namespace engine
