#pragma once
// An effect started together with an animation: effect items spawned at a bone and sounds, after a
// delay. The skin flags say which skin variants of the unit show it.
#include <string>
#include <vector>

#include "data/ItemID.h"

struct AnimEffect {
    bool skin0 = true;
    bool skin1 = true;
    bool skin2 = true;
    bool skin3 = true;
    bool skin4 = true;
    bool alwayPlay = true;  // played even when the caller asks for no effects
    bool followBone = false;
    std::string bone;
    float delayNormal = 0.0f;         // delay at speed 1
    float delay = 0.0f;               // delay at the speed last played
    std::vector<ItemID> fxItems;      // effect templates, one chosen at random
    std::vector<std::string> sounds;  // sound names, one chosen at random
};
