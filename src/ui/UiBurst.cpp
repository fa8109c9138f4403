#include "ui/UiBurst.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiFactory.h"

UiBurst& UiBurst::Spawn(engine::GameObject& anchor, const std::string& picture) {
    UiBurst* burst = nullptr;
    for (const auto& child : anchor.children())
        if (auto* b = child->GetComponent<UiBurst>(); b && !child->activeSelf()) {
            burst = b;
            break;
        }
    if (!burst) {
        engine::GameObject& go =
            engine::UiFactory::CreateElement("Burst", anchor, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
        auto& image = go.AddComponent<engine::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        burst = &go.AddComponent<UiBurst>();
        burst->image = &image;
    }
    if (engine::Image* image = burst->image.get()) {
        if (image->picture != picture) image->picture = picture;
        image->color.a = 1;
    }
    burst->elapsed_ = 0;
    // A turn of its own for each burst, without a draw from the game's seeded random numbers.
    static int bursts = 0;
    burst->turn_ = static_cast<float>(bursts++ % 5 - 2) * 12;  // degrees
    burst->transform().localScale = {0.3f, 0.3f, 1};
    burst->gameObject().SetActive(true);
    return *burst;
}

void UiBurst::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = std::min(elapsed_ / kSeconds, 1.f);
    const float grow = 0.3f + 1.f * engine::Evaluate(engine::Ease::OutCubic, t);
    transform().localScale = {grow, grow, 1};
    transform().localRotation = turn_ * t;
    if (engine::Image* i = image.get()) i->color.a = t < 0.5f ? 1.f : 1.f - (t - 0.5f) / 0.5f;
    if (t >= 1) gameObject().SetActive(false);
}
