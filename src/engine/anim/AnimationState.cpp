#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A listener that answers every report with a call that reports again would never let go.
constexpr size_t kMostDeliveredPerCall = 4096;
}  // namespace

AnimationState::AnimationState(const SkeletonData& data) : data(&data) {
    toReset.reserve(data.Animations().size());
    events.reserve(32);
}

AnimationState::Track* AnimationState::TrackFor(int track, const char* caller) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error(data->Name() + ": " + caller + ": track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(track + 1);
    return &tracks[track];
}

const Animation* AnimationState::Find(std::string_view name) const {
    const Animation* animation = data->FindAnimation(name);
    if (!animation) Log::Error(data->Name() + ": animation \"" + std::string(name) + "\" not found");
    return animation;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = Find(name);
    return animation && SetAnimation(track, *animation, loop);
}

bool AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    // Another skeleton's animation would key bones this one does not have.
    if (data->FindAnimation(animation.Name()) != &animation) {
        Log::Error(data->Name() + ": animation \"" + animation.Name() + "\" belongs to another skeleton");
        return false;
    }
    Track* slot = TrackFor(track, "SetAnimation");
    if (!slot) return false;
    slot->queue.clear();
    Leave(track, *slot);
    slot->current = TrackEntry{&animation, loop};
    Push(TrackEvent::Type::Start, track, *slot->current);
    Deliver();
    return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = Find(name);
    if (!animation) return false;
    Track* slot = TrackFor(track, "AddAnimation");
    if (!slot) return false;
    if (!slot->current) return SetAnimation(track, *animation, loop);
    const TrackEntry& last = slot->queue.empty() ? *slot->current : slot->queue.back();
    if (!std::isfinite(delay)) delay = 0;
    double startAt = delay;
    if (delay <= 0) {
        const double duration = last.animation->Duration();
        // The same sum Report uses for the end of a pass, so that the hand-over lands exactly on it.
        const double end = last.loop && duration > 0
                               ? std::floor(last.trackTime / duration) * duration + duration
                               : std::max(duration, last.trackTime);
        startAt = std::max(0.0, end + delay);
    }
    TrackEntry entry{animation, loop};
    entry.startAt = startAt;
    slot->queue.push_back(entry);
    return true;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return;
    tracks[track].queue.clear();
    Leave(track, tracks[track]);
    Deliver();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks.size(); ++i) {
        tracks[i].queue.clear();
        Leave(static_cast<int>(i), tracks[i]);
    }
    Deliver();
}

const TrackEntry* AnimationState::Current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size() || !tracks[track].current) return nullptr;
    return &*tracks[track].current;
}

float AnimationState::CheckedScale(float scale, const char* caller) const {
    if (std::isfinite(scale) && scale >= 0) return scale;
    Log::Error(data->Name() + ": " + caller + ": time scale " + std::to_string(scale) + " read as 0");
    return 0;
}

void AnimationState::SetTimeScale(float scale) { timeScale = CheckedScale(scale, "SetTimeScale"); }

void AnimationState::SetTrackTimeScale(int track, float scale) {
    if (Track* slot = TrackFor(track, "SetTrackTimeScale"))
        slot->timeScale = CheckedScale(scale, "SetTrackTimeScale");
}

float AnimationState::TrackTimeScale(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks.size() ? tracks[track].timeScale : 1.f;
}

void AnimationState::SetListener(std::function<void(const TrackEvent&)> next) {
    // Replacing the listener that is running would destroy it under its own feet.
    if (delivering)
        nextListener = std::move(next);
    else
        listener = std::move(next);
}

void AnimationState::Update(float dt) {
    if (delivering) {
        Log::Error(data->Name() + ": AnimationState::Update called from its own listener; ignored");
        return;
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(eventsOfLastUpdate));
    delivered = events.size();
    // A negative or broken dt must not run time backwards: reports assume time only grows.
    const double delta = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) * timeScale : 0.0;
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].current) Advance(static_cast<int>(i), delta * tracks[i].timeScale);
    Deliver();
    eventsOfLastUpdate = events.size();
}

void AnimationState::Advance(int track, double delta) {
    Track& slot = tracks[track];
    // Each turn either ends the update on the current entry or hands over to one queued entry.
    for (;;) {
        TrackEntry& entry = *slot.current;
        if (!slot.queue.empty()) {
            const double startAt = slot.queue.front().startAt;
            if (delta >= startAt - entry.trackTime) {
                // Report up to the hand-over time itself, not trackTime + (startAt - trackTime),
                // which can fall one rounding short of a pass's end.
                const double to = std::max(entry.trackTime, startAt);
                delta = std::max(0.0, delta - (to - entry.trackTime));
                Report(track, entry, to);
                const TrackEntry next = slot.queue.front();
                slot.queue.erase(slot.queue.begin());
                Leave(track, slot);
                slot.current = next;
                Push(TrackEvent::Type::Start, track, *slot.current);
                continue;
            }
        }
        Report(track, entry, entry.trackTime + delta);
        return;
    }
}

void AnimationState::Report(int track, TrackEntry& entry, double to) {
    const double from = entry.reportedTo;
    entry.trackTime = to;
    if (to <= from) return;
    entry.reportedTo = to;
    const Animation& animation = *entry.animation;
    const double duration = animation.Duration();
    const auto& keys = animation.Events();
    const auto event = [&](const Animation::EventKey& key, int loop) {
        events.push_back({TrackEvent::Type::Event, track, &animation, key.name, key.time, loop, key.intValue,
                          key.floatValue, key.stringValue});
    };
    // A zero-length animation has nothing to loop over: it plays once.
    if (!entry.loop || duration <= 0) {
        for (const auto& key : keys)
            if (key.time > from && key.time <= to) event(key, 0);
        if (from < duration && to >= duration)
            Push(TrackEvent::Type::Complete, track, entry, animation.Duration());
        return;
    }
    // Every key of pass k sits at k * duration + its time; the passes one either side of the
    // interval are looked at too, so rounding at a boundary can neither lose nor repeat a key.
    double first = std::max(0.0, std::floor(std::max(from, 0.0) / duration) - 1);
    const double last = std::floor(to / duration) + 1;
    if (last - first + 1 > kMostLoopsPerUpdate) {
        if (!entry.loopCapWarned)
            Log::Warning(data->Name() + ": animation \"" + animation.Name() +
                         "\" passed more loops in one update than are reported; the oldest were dropped");
        entry.loopCapWarned = true;
        first = last - kMostLoopsPerUpdate + 1;
    }
    const int passes = static_cast<int>(last - first + 1);
    for (int n = 0; n < passes; ++n) {
        const double pass = first + n;
        const int loop = static_cast<int>(std::min(pass, static_cast<double>(INT_MAX)));
        const double start = pass * duration;
        for (const auto& key : keys) {
            const double at = start + key.time;
            if (at > from && at <= to) event(key, loop);
        }
        const double end = start + duration;
        if (end > from && end <= to)
            Push(TrackEvent::Type::Complete, track, entry, animation.Duration(), loop);
    }
}

void AnimationState::Push(TrackEvent::Type type, int track, const TrackEntry& entry, float time, int loop) {
    events.push_back({type, track, entry.animation, {}, time, loop, 0, 0, {}});
}

void AnimationState::Leave(int track, Track& slot) {
    if (!slot.current) return;
    Push(TrackEvent::Type::End, track, *slot.current, slot.current->AnimationTime());
    const Animation* animation = slot.current->animation;
    if (std::find(toReset.begin(), toReset.end(), animation) == toReset.end()) toReset.push_back(animation);
    slot.current.reset();
}

void AnimationState::Deliver() {
    if (delivering) return;  // the outer Deliver reaches the new reports
    if (!listener) {
        delivered = events.size();
        return;
    }
    delivering = true;
    size_t budget = kMostDeliveredPerCall;
    try {
        while (delivered < events.size()) {
            if (budget-- == 0) {
                Log::Error(data->Name() +
                           ": animation listener keeps causing new reports; the rest were not delivered");
                delivered = events.size();
                break;
            }
            const TrackEvent event = events[delivered++];  // a copy: the listener may grow the list
            listener(event);
            if (nextListener) {
                listener = std::move(*nextListener);
                nextListener.reset();
                if (!listener) {
                    delivered = events.size();
                    break;
                }
            }
        }
    } catch (...) {
        delivering = false;
        throw;
    }
    delivering = false;
}

void AnimationState::Apply(Skeleton& skeleton) {
    if (&skeleton.Data() != data) {
        Log::Error(data->Name() + ": Apply to a skeleton of " + skeleton.Data().Name() + "; ignored");
        return;
    }
    for (const Animation* animation : toReset) animation->ResetKeyed(skeleton);
    toReset.clear();
    for (const Track& slot : tracks)
        if (slot.current) slot.current->animation->Apply(skeleton, slot.current->AnimationTime());
}

}  // namespace engine
