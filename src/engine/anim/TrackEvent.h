#pragma once
// What an AnimationState reports while it plays: an animation starting on a track, one of its
// events, a pass through its end, and its leaving the track (replaced or cleared).
#include <cstdint>
#include <string_view>

namespace engine {

class Animation;

struct TrackEvent {
    enum class Type : uint8_t { Start, Event, Complete, End };

    Type type = Type::Start;
    int track = 0;
    const Animation* animation = nullptr;
    std::string_view name;  // the event's name for Type::Event, else empty
    // Animation time (speed not applied): the event key's time; the animation's length for Complete.
    float time = 0;
    int loop = 0;  // how many times the animation had wrapped before this happened
    int intValue = 0;
    float floatValue = 0;
    std::string_view stringValue;
};

}  // namespace engine
