#include "ui/UiBurst.h"

#include <algorithm>

#include <utility>
#include <vector>

#include "data/SpriteManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiFactory.h"

UiBurst& UiBurst::Make(engine::GameObject& anchor) {
    engine::GameObject& go =
        engine::UiFactory::CreateElement("Burst", anchor, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
    auto& image = go.AddComponent<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.rasterAtRestScale = true;
    auto& burst = go.AddComponent<UiBurst>();
    burst.image = &image;
    go.SetActive(false);
    return burst;
}

void UiBurst::Prewarm(engine::GameObject& anchor, int count, ItemID effect) {
    for (int i = 0; i < count; ++i)
        if (engine::Image* image = Make(anchor).image.get()) image->picture = PictureOf(effect);
}

const std::string& UiBurst::PictureOf(ItemID effect) {
    static std::vector<std::pair<ItemID, std::string>> pictures;
    for (const auto& [id, picture] : pictures)
        if (id == effect) return picture;
    pictures.emplace_back(effect, std::string(SpriteManager::Instance().GetSprite(effect, 0).value_or("")));
    return pictures.back().second;
}

UiBurst& UiBurst::Spawn(engine::GameObject& anchor, ItemID effect) {
    return Spawn(anchor, PictureOf(effect), kSize, kSeconds);
}

UiBurst& UiBurst::Spawn(engine::GameObject& anchor, const std::string& picture, float size, float seconds) {
    UiBurst* burst = nullptr;
    for (const auto& child : anchor.children())
        if (auto* b = child->GetComponent<UiBurst>(); b && !child->activeSelf()) {
            burst = b;
            break;
        }
    if (!burst) burst = &Make(anchor);
    if (engine::Image* image = burst->image.get()) {
        if (image->picture != picture) image->picture = picture;
        image->color.a = 1;
    }
    if (auto* rect = burst->gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = {size, size};
    burst->seconds_ = seconds;
    burst->elapsed_ = 0;
    // A turn of its own for each burst, without a draw from the game's seeded random numbers.
    burst->turn_ = static_cast<float>(shown_++ % 5 - 2) * 12;  // degrees
    burst->transform().localScale = {0.3f, 0.3f, 1};
    burst->gameObject().SetActive(true);
    return *burst;
}

void UiBurst::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = std::min(elapsed_ / seconds_, 1.f);
    const float grow = 0.3f + 1.f * engine::Evaluate(engine::Ease::OutCubic, t);
    transform().localScale = {grow, grow, 1};
    transform().localRotation = turn_ * t;
    if (engine::Image* i = image.get()) i->color.a = t < 0.5f ? 1.f : 1.f - (t - 0.5f) / 0.5f;
    if (t >= 1) gameObject().SetActive(false);
}
