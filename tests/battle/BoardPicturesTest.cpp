// The board waiting for the player draws its units from pictures made when it was laid out: a
// picture rasterised mid-frame costs a millisecond or more and allocates, so neither an idle board
// nor a unit held and dragged round it (drawn larger) may rasterise frame after frame as the
// animations meet new sizes.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "DragFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Textures.h"

namespace {
using engine::Vec3;

struct BoardPictures : DragFixture {
    std::unique_ptr<engine::Renderer> renderer;

    void SetUp() override {
        DragFixture::SetUp();
        std::string error;
        renderer = engine::Renderer::CreateHeadless(540, 960, error);
        ASSERT_TRUE(renderer) << error;
        engine::Graphics::SetRenderer(renderer.get());
    }
    void TearDown() override {
        DragFixture::TearDown();
        engine::Textures::Clear();
        engine::Graphics::SetRenderer(nullptr);
    }
    // Frames of the loop, the world drawn after each; how many pictures they made.
    size_t Drawn(int frames, const std::function<void(int)>& feed = {}) const {
        const size_t before = engine::Textures::Count();
        for (int i = 0; i < frames; ++i) {
            Frame(feed ? [&] { feed(i); } : std::function<void()>{});
            engine::SceneRenderer::DrawWorld(*renderer);
        }
        return engine::Textures::Count() - before;
    }
};

TEST_F(BoardPictures, IdleAndHeldUnitsDrawOnlyPicturesMadeWhenTheBoardWasLaidOut) {
    LoadWith({{ItemID::Danh_Gan_1, {2, 0}}, {ItemID::Danh_Xa_1, {3, 0}}, {ItemID::Danh_Gan_2, {1, 1}}});
    Drawn(1);  // the board's own pictures (slots, ground) at their first draw
    EXPECT_EQ(Drawn(5 * 60), 0u) << "idle units";

    Press(Centre({2, 0}));
    ASSERT_TRUE(manager->dragging);
    // Round a loop over the player's half, to a new point every frame, past every slot's glow once.
    const auto loop = [&](int i) {
        const float a = static_cast<float>(i) * 0.05f;
        engine::Input::PointerMove(
            OnScreen(Centre({2, 0}) + Vec3{2.5f * std::sin(a), 1.2f * std::cos(a), 0}));
    };
    Drawn(130, loop);
    EXPECT_EQ(Drawn(4 * 60, [&](int i) { loop(i + 130); }), 0u) << "a held unit";
    Release();
}

}  // namespace
