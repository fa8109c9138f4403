#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Session.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct RenderFixture : ::testing::Test {
    std::unique_ptr<Renderer> renderer;
    fs::path root;
    fs::path oldRoot;
    void SetUp() override {
        std::string error;
        renderer = Renderer::CreateHeadless(200, 200, error);
        ASSERT_TRUE(renderer) << error;
        Graphics::SetRenderer(renderer.get());
        oldRoot = Assets::Root();
        root = fs::temp_directory_path() / ("ml-render-" + std::to_string(::getpid()));
        fs::create_directories(root / "art");
        std::ofstream(root / "art/red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#ff0000"/></svg>)";
        std::ofstream(root / "art/bad.svg") << "<svg";
        Assets::SetRoot(root);
        Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override {
        Session::Reset();
        Textures::Clear();
        Graphics::SetRenderer(nullptr);
        Assets::SetRoot(oldRoot);
        fs::remove_all(root);
    }
    static std::array<int, 3> PixelAt(const Image32& img, int x, int y) {
        const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};
}  // namespace

TEST_F(RenderFixture, SpritesDrawInSortingLayerOrderAndBrokenPicturesDrawNothing) {
    SortingLayers::Define({"Background", "Default", "Unit"});
    auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = Color::Black();
    auto& top = GameObject::Create("Top").AddComponent<SpriteRenderer>("", Vec2{4, 4});
    top.color = Color::Hex(0x0000FF);
    top.SetSortingLayer("Unit");
    auto& below = GameObject::Create("Below").AddComponent<SpriteRenderer>("art/red.svg", Vec2{6, 6});
    below.SetSortingLayer("Background");
    below.sortingOrder = 100;  // order only counts within a layer
    GameObject::Create("Broken").AddComponent<SpriteRenderer>("art/bad.svg", Vec2{10, 10});
    GameObject::Create("Missing").AddComponent<SpriteRenderer>("art/none.svg", Vec2{10, 10});

    SceneRenderer::DrawWorld(*renderer);
    Image32 frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    EXPECT_EQ(PixelAt(frame, 100, 100), (std::array<int, 3>{0, 0, 255})) << "the unit layer is on top";
    EXPECT_EQ(PixelAt(frame, 100, 55), (std::array<int, 3>{255, 0, 0}))
        << "the background picture shows around it";
    EXPECT_EQ(PixelAt(frame, 5, 5), (std::array<int, 3>{0, 0, 0})) << "broken pictures draw nothing";

    const fs::path png = root / "shot.png";
    std::string error;
    ASSERT_TRUE(renderer->SavePng(png, error)) << error;
    Image32 back;
    ASSERT_TRUE(ReadPng(png, back, error)) << error;
    EXPECT_EQ(back.rgba, frame.rgba);
}

TEST_F(RenderFixture, ChineseLabelsUseAFaceThatHasThem) {
    ASSERT_TRUE(FontLibrary::Init());
    const TextStyle style{24, true, 0, Color::Black()};
    const Vec2 latin = Textures::MeasureText("Level", style);
    const Vec2 chinese = Textures::MeasureText("升级", style);
    EXPECT_GT(latin.x, 0);
    EXPECT_GT(chinese.x, 30) << "two CJK glyphs at 24 px";
    EXPECT_TRUE(Textures::Text("升级", style).valid());
    EXPECT_NE(FontLibrary::FallbackFontPath(), "") << "a CJK face was found";
}
