#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
AnimatorTrack Make(Component& target, AnimatorTrack::Property property, float from, float to, float duration,
                   Ease ease, float delay) {
    AnimatorTrack track;
    track.target = &target;
    track.property = property;
    track.from = from;
    track.to = to;
    track.duration = std::max(0.f, duration);
    track.delay = std::max(0.f, delay);
    track.ease = ease;
    return track;
}
}  // namespace

AnimatorTrack AnimatorTrack::Scale(Transform& t, float from, float to, float duration, Ease ease,
                                   float delay) {
    t.scaleAnimates = true;
    return Make(t, Property::Scale, from, to, duration, ease, delay);
}
AnimatorTrack AnimatorTrack::Rotation(Transform& t, float from, float to, float duration, Ease ease,
                                      float delay) {
    return Make(t, Property::Rotation, from, to, duration, ease, delay);
}
AnimatorTrack AnimatorTrack::Fade(CanvasGroup& group, float from, float to, float duration, Ease ease,
                                  float delay) {
    return Make(group, Property::Alpha, from, to, duration, ease, delay);
}
AnimatorTrack AnimatorTrack::MoveX(RectTransform& rect, float from, float to, float duration, Ease ease,
                                   float delay) {
    return Make(rect, Property::X, from, to, duration, ease, delay);
}
AnimatorTrack AnimatorTrack::MoveY(RectTransform& rect, float from, float to, float duration, Ease ease,
                                   float delay) {
    return Make(rect, Property::Y, from, to, duration, ease, delay);
}

void AnimatorTrack::Sample(float seconds) const {
    Component* element = target.get();
    if (!element) return;
    const float t =
        duration > 0 ? std::clamp((seconds - delay) / duration, 0.f, 1.f) : (seconds >= delay ? 1.f : 0.f);
    const float v = from + (to - from) * Evaluate(ease, t);
    // Each factory takes the one type its property writes, so the casts below always hold.
    switch (property) {
        case Property::Scale: {
            auto* transform = static_cast<Transform*>(element);
            transform->localScale = {v, v, transform->localScale.z};
            break;
        }
        case Property::Rotation:
            static_cast<Transform*>(element)->localRotation = v;
            break;
        case Property::Alpha:
            static_cast<CanvasGroup*>(element)->alpha = v;
            break;
        case Property::X:
            static_cast<RectTransform*>(element)->anchoredPosition.x = v;
            break;
        case Property::Y:
            static_cast<RectTransform*>(element)->anchoredPosition.y = v;
            break;
    }
}

float AnimatorState::length() const {
    float end = 0;
    for (const AnimatorTrack& track : tracks) end = std::max(end, track.end());
    return end;
}

AnimatorState& Animator::AddState(std::string name) {
    AnimatorState& state = states.emplace_back();
    state.name = std::move(name);
    return state;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

bool Animator::Play(std::string_view name) {
    const AnimatorState* state = FindState(name);
    if (!state) return false;
    current_ = static_cast<int>(state - states.data());
    time_ = 0;
    Pose();
    return true;
}

bool Animator::IsPlaying(std::string_view name) const {
    const AnimatorState* state = current();
    return state && state->name == name && (state->loop || time_ < state->length());
}

void Animator::Finish() {
    if (const AnimatorState* state = current()) {
        time_ = state->length();
        Pose();
    }
}

void Animator::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void Animator::Update() {
    const AnimatorState* state = current();
    if (!state) return;
    const float length = state->length();
    if (!state->loop && time_ >= length) return;  // holding the last pose
    time_ += Time::unscaledDeltaTime();
    if (state->loop && length > 0) time_ = std::fmod(time_, length);
    Pose();
}

void Animator::Pose() const {
    const AnimatorState* state = current();
    if (!state) return;
    const float at = state->loop ? time_ : std::min(time_, state->length());
    const std::vector<AnimatorTrack>& tracks = state->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        // A track that has not begun holds its start value only when no earlier track drives the
        // same property, so tracks in sequence (a pop past the size, then back) hand over cleanly.
        if (at < tracks[i].delay && std::any_of(tracks.begin(), tracks.begin() + static_cast<long>(i),
                                                [&](const AnimatorTrack& earlier) {
                                                    return earlier.target == tracks[i].target &&
                                                           earlier.property == tracks[i].property;
                                                }))
            continue;
        tracks[i].Sample(at);
    }
}

}  // namespace engine
