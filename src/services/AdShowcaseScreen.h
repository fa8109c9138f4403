#pragma once
// The full-screen ad our ad network plays: a showcase of the game drawn with its own art (the map
// behind, a hero climbing through its ten tiers, the ranged line-up marching, the four battle
// skills circling), the title, a bobbing "PLAY NOW" call to action and a countdown. The close
// button appears once the video has run its length (for a rewarded ad: the reward is earned);
// the back key closes it at any moment, which before the end is an early close.
//
// It catches every press, so nothing behind it can be used, and it animates by moving its
// pictures in its own update (never resizing them, which would rasterise them again), and its
// countdown's seconds are a TickerText, so no steady frame allocates, not even the one whose
// second changes. The network makes it once, on its own object, and shows it around every
// full-screen ad.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TickerText.h"

namespace MyGame {

class AdShowcaseScreen : public engine::Component {
public:
    // A hidden screen under `parent`; `onClose` runs for the close button and the back key,
    // `onClick` for the call to action.
    static AdShowcaseScreen& Create(engine::GameObject& parent, std::function<void()> onClose,
                                    std::function<void()> onClick);

    // Shows a `seconds` long ad; `rewarded` names the reward in the countdown.
    void Show(float seconds, bool rewarded);
    // How far the ad has played; at its length the close button comes.
    void SetPlayed(float seconds);
    void Hide();
    bool shown() const;
    bool closeOffered() const { return closeOffered_; }
    engine::GameObject* closeButton() const { return close_.get(); }

    void Update() override;

private:
    static constexpr int kTiers = 10, kMarchers = 5, kSkills = 4;

    void ShowCountdown(int secondsLeft);

    std::function<void()> onClose_, onClick_;
    float length_ = 0, played_ = 0, time_ = 0;
    bool rewarded_ = false, closeOffered_ = false;
    int shownSecond_ = -1, shownTier_ = -1;
    engine::Ref<engine::Text> countdownWords_, countdownEnd_;
    engine::Ref<engine::TickerText> countdown_;
    engine::Ref<engine::Image> bar_;
    engine::Ref<engine::GameObject> close_, cta_;
    std::array<engine::Ref<engine::GameObject>, kTiers> tiers_{};
    std::array<engine::Ref<engine::GameObject>, kMarchers> marchers_{};
    std::array<engine::Ref<engine::GameObject>, kSkills> skills_{};
};

}  // namespace MyGame
