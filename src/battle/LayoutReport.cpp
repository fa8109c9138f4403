#include "battle/LayoutReport.h"

#include <cmath>

#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Loader.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace {
std::string Point(engine::Vec2 at) {
    return std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
}
}  // namespace

std::string LayoutReport::Describe() {
    GameScene* screen = GameScene::main();
    GameManager* manager = GameManager::Instance();
    const LevelPrefab* board = manager ? manager->board() : nullptr;
    if (!screen || !screen->ready() || !manager || manager->state() != GameState::Prepare || !board)
        return {};
    // The loading cover still lies over a board that is ready beneath it, and takes every press.
    if (const auto* loader = Korvel::Core::Loader::Instance();
        loader && loader->gameObject().activeInHierarchy())
        return {};
    const engine::Camera* camera = manager->mainCamera.get();
    if (!camera) return {};

    std::string line =
        "Layout " + std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
    const std::pair<const char*, const engine::Ref<engine::Button>*> buttons[] = {
        {"buyMeele", &screen->btnBuyMeele}, {"buyRange", &screen->btnBuyRange}, {"battle", &screen->btnPlay}};
    for (const auto& [name, ref] : buttons) {
        const engine::Button* button = ref->get();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Only where a press now reaches it: not under a popup, nor under one fading out.
        const engine::Vec2 centre = rect->ScreenCenter();
        const engine::GameObject* hit = engine::Canvas::Raycast(centre);
        if (hit && hit->GetComponentInParent<engine::Button>() == button)
            line += std::string(" ") + name + "=" + Point(centre);
    }
    for (const auto& ref : Slot::allPlayerSlots) {
        const Slot* slot = ref.get();
        if (!slot) continue;
        const int2 pos = slot->position();
        line += " (" + std::to_string(pos.x) + "," + std::to_string(pos.y) +
                ")=" + Point(camera->WorldToScreen(slot->transform().position()));
        if (const MainCharacter* unit = slot->content())
            line += ":" + ToString(unit->id);
        else if (const auto held = board->HeldAt(pos))
            line += ":" + ToString(*held) + "(held)";
    }
    return line;
}

void LayoutReport::AfterFrame() {
    std::string line = Describe();
    if (line.empty() || line == last_) return;
    engine::Log::Info(line);
    last_ = std::move(line);
}
