#include "battle/MergeFx.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Time.h"

namespace {
constexpr engine::Vec3 kBody{0, 0.55f, 0};  // the middle of a unit standing at the origin
constexpr int kSparks = 8;
}  // namespace

std::vector<Vestrel::GameCore::ContentEntry> MergeFx::Entries() {
    std::vector<Vestrel::GameCore::ContentEntry> entries;
    for (ItemID id : {ItemID::Merge_fx_meele, ItemID::Merge_fx_range}) {
        const std::string name(ToString(id));
        entries.push_back({{name, [id](engine::GameObject& go) { BuildTemplate(go, id); }}, "fx/" + name});
    }
    return entries;
}

void MergeFx::BuildTemplate(engine::GameObject& root, ItemID id) {
    auto& fx = root.AddComponent<MergeFx>();
    fx.id = id;
    fx.autoKill = true;
    fx.liveTime = kSeconds;
    const std::string kind = id == ItemID::Merge_fx_range ? "range" : "meele";
    const std::string dir = "art/fx/board/";
    using engine::Ease;

    FxPart ring;
    ring.sprite = &FxPart::Make(root, dir + "merge_ring_" + kind + ".svg", 1.6f, "Board", 8);
    ring.from = ring.to = {0, 0.02f, 0};
    ring.scaleFrom = 0.25f, ring.scaleTo = 1.7f, ring.alphaTo = 0, ring.duration = 0.55f;
    fx.parts.push_back(ring);

    FxPart flash;
    flash.sprite = &FxPart::Make(root, dir + "merge_flash_" + kind + ".svg", 1.5f, "Effect", 20);
    flash.from = flash.to = kBody;
    flash.scaleFrom = 0.4f, flash.scaleTo = 1.7f, flash.alphaTo = 0, flash.duration = 0.38f;
    flash.spin = 40;
    fx.parts.push_back(flash);

    for (int i = 0; i < kSparks; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * 2 * std::numbers::pi_v<float> / kSparks;
        const float reach = i % 2 ? 1.2f : 1.65f;  // two rings of sparks, so the burst is not a wheel
        FxPart spark;
        spark.sprite = &FxPart::Make(root, dir + "merge_spark_" + kind + ".svg", 0.42f, "Effect", 22);
        spark.from = kBody;
        spark.to = kBody + engine::Vec3{std::cos(a) * reach, std::sin(a) * reach * 0.8f, 0};
        spark.scaleFrom = 1.1f, spark.scaleTo = 0.45f, spark.alphaTo = 0;
        spark.delay = 0.02f * static_cast<float>(i % 3), spark.duration = 0.6f;
        spark.spin = i % 2 ? 180 : -180;
        fx.parts.push_back(spark);
    }

    for (float side : {-1.f, 1.f}) {
        FxPart arrow;
        arrow.sprite = &FxPart::Make(root, dir + "merge_tier_up.svg", 0.3f, "Effect", 21);
        arrow.from = {0.34f * side, 0.35f, 0};
        arrow.to = {0.34f * side, 1.35f, 0};
        arrow.scaleFrom = 0.6f, arrow.alphaTo = 0;
        arrow.delay = side < 0 ? 0.08f : 0.16f, arrow.duration = 0.55f;
        fx.parts.push_back(arrow);
    }
}

void MergeFx::Initialize() {
    Taviron::Item::Initialize();
    clock_ = 0;
    for (const FxPart& part : parts) part.Apply(0);
}

void MergeFx::Update() {
    clock_ += engine::Time::deltaTime();
    for (const FxPart& part : parts) part.Apply(clock_);
}
