#pragma once
// A celebration burst inside a popup (confetti, fireworks) or a coin's flash as it lands: a
// picture that pops up from small, turns a little and fades out over real time (a second for a
// celebration), then hides until it is asked again.
// Each anchor keeps the bursts it has shown and reuses a finished one, so a celebration that
// goes on for a whole popup makes no objects after its first few.
//
//     UiBurst::Spawn(*anchor, ItemID::fx_hoa_giay);
//     UiBurst::Spawn(*landing, kSparkPicture, 110, 0.35f);
#include <string>

#include "data/ItemID.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SessionReset.h"
#include "engine/ui/Image.h"

class UiBurst : public engine::Component {
public:
    static constexpr float kSeconds = 1.1f;
    static constexpr float kSize = 220;  // canvas units

    engine::Ref<engine::Image> image;

    // Shows a burst of the effect's picture at the anchor's centre (a finished one of the anchor's, or
    // a new one).
    static UiBurst& Spawn(engine::GameObject& anchor, ItemID effect);
    // The same with a picture of its own, `size` canvas units at its fullest, lasting `seconds`.
    static UiBurst& Spawn(engine::GameObject& anchor, const std::string& picture, float size, float seconds);
    // Makes the anchor hold `count` bursts of `effect` ahead of need: bursts last a little longer
    // than the second between them, so one anchor may show two at once.
    static void Prewarm(engine::GameObject& anchor, int count, ItemID effect);
    bool playing() const { return elapsed_ < seconds_; }

    void Update() override;

private:
    // Bursts shown this session: each turns a little differently, the same way in every run.
    static inline int shown_ = 0;
    static inline const engine::SessionReset resets_{shown_};

    static UiBurst& Make(engine::GameObject& anchor);
    // The sprite table's picture of an effect, looked up once.
    static const std::string& PictureOf(ItemID effect);
    float seconds_ = kSeconds;
    float elapsed_ = kSeconds;
    float turn_ = 0;
};
