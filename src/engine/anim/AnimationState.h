#pragma once
// Plays a skeleton's animations over time: what a unit's animation module drives. Each track
// holds the animation playing on it and a queue of the ones to follow; tracks apply in order, so
// a higher track overrides what a lower one keys. Update advances time and reports what happened
// (TrackEvent: Start, Event, Complete, End), Apply poses a Skeleton.
//
// Timing: a track advances by dt x the global time scale x the track's time scale, so at speed 2
// an animation of 1 s completes after 0.5 s and its event keyed at 0.4 s fires at 0.2 s. A looping
// animation wraps and reports its events and a Complete on every pass, even several passes within
// one large dt (at most kMostLoopsPerUpdate passes are reported; older ones are dropped). A
// non-looping one reports Complete once and then holds its last pose until it is replaced or
// cleared; an event keyed exactly at the end fires once. End is reported when an animation leaves
// its track (replaced, cleared, or followed by a queued one); what it keyed goes back to the setup
// pose at the next Apply unless the next animation keys it.
//
//     AnimationState state(data);
//     state.SetAnimation(0, "attack", false);
//     state.SetListener([](const TrackEvent& e) { if (e.name == "hit") ... });
//     state.Update(dt);          // or read state.Events() after it
//     state.Apply(skeleton);
//
// Listeners run at the end of the call that caused the report and may call SetAnimation,
// AddAnimation or Clear*, but not Update.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/anim/TrackEvent.h"

namespace engine {

class Skeleton;

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;
    static constexpr int kMostLoopsPerUpdate = 256;

    explicit AnimationState(const SkeletonData& data);

    const SkeletonData& Data() const { return *data; }

    // Replaces what the track plays (and drops its queue). False, logged, for an unknown name or
    // track, and nothing changes.
    bool SetAnimation(int track, std::string_view animation, bool loop);
    bool SetAnimation(int track, const Animation& animation, bool loop);
    // Queues an animation after the last one on the track: with delay > 0 it starts that many
    // seconds (of the previous one's time) after the previous one started; with delay <= 0 at the
    // previous one's end (the end of the loop in progress for a looping one) plus delay. On an
    // empty track it starts at once.
    bool AddAnimation(int track, std::string_view animation, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    const TrackEntry* Current(int track) const;

    // Speeds: finite and not negative (anything else is logged and reads 0: time never runs back).
    void SetTimeScale(float scale);
    float TimeScale() const { return timeScale; }
    void SetTrackTimeScale(int track, float scale);
    float TrackTimeScale(int track) const;

    void Update(float dt);
    void Apply(Skeleton& skeleton);

    // What the last Update reported, plus anything reported since by the other calls.
    const std::vector<TrackEvent>& Events() const { return events; }
    void SetListener(std::function<void(const TrackEvent&)> listener);

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::vector<TrackEntry> queue;
        float timeScale = 1;
    };

    Track* TrackFor(int track, const char* caller);
    const Animation* Find(std::string_view animation) const;
    void Advance(int track, double delta);
    void Report(int track, TrackEntry& entry, double to);
    void Push(TrackEvent::Type type, int track, const TrackEntry& entry, float time = 0, int loop = 0);
    void Leave(int track, Track& slot);
    void Deliver();
    float CheckedScale(float scale, const char* caller) const;

    const SkeletonData* data;
    std::vector<Track> tracks;
    float timeScale = 1;
    std::vector<TrackEvent> events;
    size_t eventsOfLastUpdate = 0;
    std::vector<const Animation*> toReset;  // left their track since the last Apply
    std::function<void(const TrackEvent&)> listener;
    std::optional<std::function<void(const TrackEvent&)>> nextListener;  // set from inside a listener
    size_t delivered = 0;
    bool delivering = false;
};

}  // namespace engine
