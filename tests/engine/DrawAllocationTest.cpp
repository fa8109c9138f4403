// A battle draws more pieces as it goes (projectiles, effects, numbers out of their pools): a world
// drawing more renderables than it ever has must not take a bigger draw list from the heap each
// time, only when the list of enabled renderables itself had to grow.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in RoutineAllocationTest.cpp
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderable.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"

using namespace engine;

TEST(DrawAllocation, DrawingMoreRenderablesThanEverBeforeTakesNoNewDrawList) {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(64, 64, error);
    ASSERT_TRUE(renderer) << error;
    Graphics::SetRenderer(renderer.get());
    Session::Reset();
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadSceneNow("Empty");
    GameObject::Create("Camera").AddComponent<Camera>().orthographicSize = 5;

    // Made as a pool makes them: all at once, then put away; more than any other test draws.
    constexpr int kPieces = 400;
    std::vector<GameObject*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        GameObject& piece = GameObject::Create("Piece");
        piece.AddComponent<SpriteRenderer>("", Vec2{0.5f, 0.5f});
        pieces.push_back(&piece);
    }
    for (GameObject* piece : pieces) piece->SetActive(false);
    pieces[0]->SetActive(true);
    SceneRenderer::DrawWorld(*renderer);  // the first draw makes what drawing needs

    long long drawAllocations = 0;
    for (int i = 1; i < kPieces; ++i) {
        pieces[static_cast<size_t>(i)]->SetActive(true);  // one more piece out of the pool each frame
        const long long before = AllocationCount();
        SceneRenderer::DrawWorld(*renderer);
        drawAllocations += AllocationCount() - before;
    }
    ASSERT_GE(Renderable::Enabled().size(), static_cast<size_t>(kPieces));
    EXPECT_EQ(drawAllocations, 0);

    Session::Reset();
    Textures::Clear();
    Graphics::SetRenderer(nullptr);
}
