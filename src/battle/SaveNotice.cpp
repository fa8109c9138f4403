#include "battle/SaveNotice.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "profile/DataPersistent.h"

namespace {
// Above the battle screen (10), its overlay (11) and the popups.
constexpr int kSortingOrder = 90;
}  // namespace

SaveNotice& SaveNotice::Create() {
    engine::GameObject& canvas = engine::UiFactory::CreateCanvas("SaveNotice", kSortingOrder);
    engine::GameObject& banner =
        engine::UiFactory::CreateElement("noticeBanner", canvas, {0.5f, 1}, {0, -14}, {540, 28});
    banner.AddComponent<engine::Image>("", engine::Color::Hex(0x2B1A10, 0.85f));
    engine::GameObject& line = engine::UiFactory::CreateStretched("txtNotice", banner, 2);
    auto& text = line.AddComponent<engine::Text>("", 20, engine::Color::Hex(0xFFD45A));
    text.SetKey(std::string(kLine));
    text.outline = 2;
    banner.SetActive(false);
    auto& notice = canvas.AddComponent<SaveNotice>();
    notice.banner_ = &banner;
    return notice;
}

void SaveNotice::Update() {
    engine::GameObject* banner = banner_.get();
    if (!banner) return;
    const bool failing = !DataPersistent::SaveFailure().empty();
    if (banner->activeSelf() != failing) banner->SetActive(failing);
}

bool SaveNotice::Shown() const {
    const engine::GameObject* banner = banner_.get();
    return banner && banner->activeSelf();
}
