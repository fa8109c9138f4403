#pragma once
// A celebration burst inside a popup (confetti, fireworks): a picture that pops up from small,
// turns a little and fades out over a second of real time, then hides until it is asked again.
// Each anchor keeps the bursts it has shown and reuses a finished one, so a celebration that
// goes on for a whole popup makes no objects after its first few.
//
//     UiBurst::Spawn(*anchor, "art/fx/fx_hoa_giay.svg");
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class UiBurst : public engine::Component {
public:
    static constexpr float kSeconds = 1.1f;
    static constexpr float kSize = 220;  // canvas units

    engine::Ref<engine::Image> image;

    // Shows a burst of `picture` at the anchor's centre (a finished one of the anchor's, or a new one).
    static UiBurst& Spawn(engine::GameObject& anchor, const std::string& picture);
    bool playing() const { return elapsed_ < kSeconds; }

    void Update() override;

private:
    float elapsed_ = kSeconds;
    float turn_ = 0;
};
