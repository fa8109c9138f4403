#pragma once
// The banner our ad network shows at the bottom centre of the screen: an advert for the game in its
// own art (a hero, the title, a line and a "PLAY" call to action) on a plate of kWidth x kHeight
// units of the interface's 540 x 960 reference, scaled as the battle screen's interface is, so the
// room the battle screen leaves it (VideoAds::BannerHeight) is the room it takes. It draws above
// the battle screen and below the popups; a press on it is the banner's click and reaches nothing
// behind it. The network makes it when the banner first shows.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace MyGame {

class AdBannerView : public engine::Component {
public:
    static constexpr float kWidth = 480, kHeight = 76;
    static constexpr float kGap = 4;          // between the banner and the interface above it
    static constexpr int kSortingOrder = 15;  // above the battle screen (10, 11), below popups (20)

    static AdBannerView& Create(engine::GameObject& parent, std::function<void()> onClick);
    void Show();
    void Hide();
    bool shown() const;
    // The canvas follows the window's shape as the battle screen's does.
    void LateUpdate() override;

private:
    std::function<void()> onClick_;
};

}  // namespace MyGame
