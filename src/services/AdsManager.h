#pragma once
// The door to advertising. At this stage it knows only whether ads may be shown to this player;
// the ad formats arrive with the advertising work.
#include "core/Singleton.h"

namespace MyGame {

class AdsManager : public Singleton<AdsManager> {
public:
    void Init();
    // True when the player has neither ad removal nor any purchase.
    static bool IsSpamAds();
    bool initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace MyGame
