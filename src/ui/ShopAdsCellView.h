#pragma once
// The shop's video cell: the chest gold for a rewarded video, at most five times a day with a
// cooldown between videos (ShopManager, on the timers). It shows the gold, the videos watched today
// ("今天剩余时间：" n "/" 5) and, while the button waits, the time left ("重置时间：" mm:ss, to
// the end of the cooldown, or to the daily reset once the day's five are watched), live every frame.
// A claim watches the video first; only a video that paid counts, saves, and flies the gold from the
// cell's coin to the gold counter in five payments.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TickerText.h"

class ShopAdsCellView : public engine::Component {
public:
    static constexpr std::int32_t kInstalments = 5;

    engine::Ref<engine::Text> txtReward, txtRemainToday, resetLabel;
    engine::Ref<engine::TickerText> txtResetTime;
    engine::Ref<engine::Image> iconGold;
    engine::Ref<engine::Button> btnClaim;
    std::int32_t reward = 0;

    // Builds the cell's parts under `cell` (440 x 200 canvas units).
    static ShopAdsCellView& Build(engine::GameObject& cell);

    // The chest gold of the battle screen now, the counter, the button.
    void SetUp();
    void Claim();
    void Update() override;

private:
    void RefreshCounter();
    void SetClaimable(bool claimable);
    bool asked_ = false;  // a video is on its way
};
