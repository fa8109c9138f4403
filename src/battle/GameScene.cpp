#include "battle/GameScene.h"

#include "core/SceneState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {
constexpr float kCameraSize = 8.f;    // half the view height in world units
constexpr float kBoardCenterY = -0.9f;
constexpr float kHalfGap = 0.35f;     // the lane between the two halves of the board
}  // namespace

Vec2 GameScene::SlotCenter(int column, int row) {
    const float x = (column - (kColumns - 1) / 2.f) * kSlotSize;
    const float rowFromMiddle = row - (kRows - 1) / 2.f;
    const float y = kBoardCenterY + rowFromMiddle * kSlotSize + (row >= kRows / 2 ? kHalfGap : -kHalfGap);
    return {x, y};
}

void GameScene::Start() {
    CommonStart();
    Init();
    ready_ = true;
    engine::Log::Info("GameScene ready");
}

void GameScene::Build(engine::Scene&) {
    engine::SortingLayers::Define({"Background", "Default", "Board", "Unit", "Effect", "Foreground"});

    GameObject& cameraObject = GameObject::Create("GameCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = Color::Hex(0x20304A);

    const bool noel = Korvel::Core::SceneState::theme == Korvel::Core::Theme::Noel;
    GameObject& background = GameObject::Create("MapBG");
    auto& bg = background.AddComponent<SpriteRenderer>(noel ? "art/maps/map_noel.svg" : "art/maps/map_1.svg",
                                                       Vec2{kCameraSize * 2 * 9.f / 16.f * 1.25f, 0});
    bg.SetSortingLayer("Background");

    GameObject& board = GameObject::Create("Board");
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GameObject& slot = GameObject::Create("Slot " + std::to_string(column) + "," + std::to_string(row), &board);
            const Vec2 at = SlotCenter(column, row);
            slot.transform().localPosition = {at.x, at.y};
            const bool enemy = row >= kRows / 2;
            auto& tile = slot.AddComponent<SpriteRenderer>(enemy ? "art/board/slot_enemy.svg" : "art/board/slot.svg",
                                                           Vec2{kSlotSize * 0.94f, kSlotSize * 0.94f});
            tile.SetSortingLayer("Board");
        }
    }

    GameObject& sceneObject = GameObject::Create("GameScene");
    auto& scene = sceneObject.AddComponent<GameScene>();
    scene.GameCamera = &camera;
    scene.UICamera = &camera;
}
