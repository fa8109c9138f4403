#pragma once
// The authored template of one effect content key (impacts, hand flashes, charge glows, death
// puffs): how long it shows, how big it is, how it moves while it shows and what it sounds like.
#include <string>
#include <vector>

#include "data/ItemID.h"

struct EffectData {
    ItemID id = ItemID::None;
    float liveTime = 0.6f;  // seconds until it goes back to its pool
    float size = 0.8f;      // picture width in world units
    std::string picture;    // under assets/; empty: art/fx/<id>.svg
    // The picture grows from growFrom to growTo times its size over its life, turns spin
    // degrees, and fades out over the last part of its life when fade is set.
    float growFrom = 1, growTo = 1;
    float spin = 0;
    bool fade = false;
    std::vector<std::string> sounds;  // one played at random when it is emitted
};
