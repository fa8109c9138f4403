// The skeleton renderers drawing real unit content headless: where a unit lands on screen, that
// facing mirrors it, that a skin change changes the pictures, that bones follow the object, that
// game time drives it, and that a portrait stays inside its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Session.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"

using namespace engine;

namespace {
constexpr int kSize = 200;

struct SkeletonRendererFixture : ::testing::Test {
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;

    void SetUp() override {
        std::string error;
        renderer = Renderer::CreateHeadless(kSize, kSize, error);
        ASSERT_TRUE(renderer) << error;
        Graphics::SetRenderer(renderer.get());
        ::Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
        camera = &GameObject::Create("Camera").AddComponent<Camera>();
        camera->orthographicSize = 2;  // 50 pixels per world unit
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        ::Session::Reset();
        Textures::Clear();
        Graphics::SetRenderer(nullptr);
    }

    SkeletonRenderer& Unit(const char* file, Vec3 at) {
        auto& object = GameObject::Create("Unit");
        object.transform().localPosition = at;
        auto& unit = object.AddComponent<SkeletonRenderer>(file);
        unit.instance.SetSkin("normal");
        unit.instance.Play("idle_1", true);
        unit.instance.Advance(0);
        return unit;
    }

    // The box of pixels that are not the black background, or an empty rect.
    Rect Painted() {
        Image32 image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
                if (p[0] + p[1] + p[2] < 30) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {};
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
    Rect Draw() {
        SceneRenderer::DrawWorld(*renderer);
        return Painted();
    }
};

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}
}  // namespace

TEST_F(SkeletonRendererFixture, AUnitStandsOnItsPositionAtItsSize) {
    struct Case {
        const char* file;
        float minHeight, maxHeight;  // pixels: about 1.1 to 1.9 world units tall
    };
    const Case cases[] = {{"skeletons/Danh_Gan_1.json", 45, 80},
                          {"skeletons/Danh_Gan_10.json", 60, 100},
                          {"skeletons/Danh_Xa_5.json", 45, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto& unit = Unit(c.file, {0.5f, -1.2f, 0});
        const Rect painted = Draw();
        // feet on the position: 100 + 1.2 x 50 = 160 down, centred near 100 + 0.5 x 50 = 125
        EXPECT_NEAR(painted.y + painted.h, 160, 6);
        EXPECT_NEAR(painted.x + painted.w / 2, 125, 18);
        EXPECT_GE(painted.h, c.minHeight);
        EXPECT_LE(painted.h, c.maxHeight);
        EXPECT_TRUE(Inside(painted, unit.ScreenBounds(*camera), 2));
        GameObject::DestroyImmediate(&unit.gameObject());
    }
}

TEST_F(SkeletonRendererFixture, FacingLeftMirrorsAroundThePosition) {
    auto& unit = Unit("skeletons/Danh_Gan_4.json", {0, -1, 0});  // a spear held forward: lopsided
    const Rect right = Draw();
    unit.skeleton().scaleX = -1;
    unit.instance.Advance(0);
    const Rect left = Draw();
    EXPECT_NEAR(left.x + left.w, 2 * 100 - right.x, 2);
    EXPECT_NEAR(left.x, 2 * 100 - (right.x + right.w), 2);
    EXPECT_NEAR(left.y, right.y, 1);
    EXPECT_GT(std::abs(right.x + right.w / 2 - 100), 2) << "the case needs a lopsided unit";
}

TEST_F(SkeletonRendererFixture, SkinsSwitchThePicturesAndTheColour) {
    auto& unit = Unit("skeletons/Danh_Gan_2.json", {0, -1, 0});
    const auto pictures = [&] {
        std::vector<std::string> out;
        for (const RegionDraw& draw : unit.skeleton().BuildDrawList()) out.emplace_back(draw.picture);
        return out;
    };
    const auto reds = [&] {
        SceneRenderer::DrawWorld(*renderer);
        Image32 image;
        renderer->ReadPixels(image);
        int count = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            count += image.rgba[i] > 170 && image.rgba[i + 1] < 90 && image.rgba[i + 2] < 90;
        return count;
    };
    const auto normal = pictures();
    const int normalReds = reds();
    ASSERT_TRUE(unit.instance.SetSkin("alt"));
    const auto alt = pictures();
    const int altReds = reds();
    ASSERT_TRUE(unit.instance.SetSkin("noel"));
    const auto noel = pictures();
    ASSERT_EQ(normal.size(), noel.size());
    for (const auto* skin : {&alt, &noel})
        for (size_t i = 0; i < normal.size(); ++i)
            if (normal[i].find("/normal_body") != std::string::npos) {
                EXPECT_NE((*skin)[i], normal[i]);
            }
    EXPECT_NE(std::find_if(noel.begin(), noel.end(),
                           [](const std::string& p) { return p.find("noel_head") != p.npos; }),
              noel.end());
    // The swordsman's red tunic turns another colour in the alternative skin.
    EXPECT_LT(altReds, normalReds / 2);
    EXPECT_FALSE(unit.instance.SetSkin("missing"));
    EXPECT_EQ(pictures(), noel);
}

TEST_F(SkeletonRendererFixture, BonesFollowTheObjectAndTheFacing) {
    auto& unit = Unit("skeletons/Danh_Xa_1.json", {1, -0.5f, 0});
    const auto belly = unit.BoneWorldPosition("belly");
    ASSERT_TRUE(belly);
    const Vec2 local = *unit.skeleton().BoneWorldPosition("belly");
    EXPECT_NEAR(belly->x, 1 + local.x * 0.01f, 1e-4f);
    EXPECT_NEAR(belly->y, -0.5f + local.y * 0.01f, 1e-4f);
    EXPECT_GT(belly->y, -0.5f + 0.2f) << "the belly sits above the feet";
    const Vec3 hand = *unit.BoneWorldPosition("hand_r");
    unit.skeleton().scaleX = -1;
    unit.instance.Advance(0);
    EXPECT_NEAR(unit.BoneWorldPosition("hand_r")->x - 1, -(hand.x - 1), 1e-4f);
    EXPECT_FALSE(unit.BoneWorldPosition("tail"));
}

TEST_F(SkeletonRendererFixture, UpdateRunsOnGameTimeUnlessToldOtherwise) {
    auto& unit = Unit("skeletons/Danh_Gan_1.json", {0, 0, 0});
    unit.instance.Play("attack_1", false);
    Time::timeScale = 0;
    Time::Advance(0.1f);
    unit.Update();
    EXPECT_EQ(unit.state().Current(0)->trackTime, 0);
    unit.unscaledTime = true;
    unit.Update();
    EXPECT_NEAR(unit.state().Current(0)->trackTime, 0.1, 1e-5);
    unit.unscaledTime = false;
    Time::timeScale = 1;
    Time::Advance(0.1f);
    unit.timeScale = 0.5f;
    unit.Update();
    EXPECT_NEAR(unit.state().Current(0)->trackTime, 0.15, 1e-5);
}

TEST_F(SkeletonRendererFixture, AllUnitsOfAKindShareOneParsedFile) {
    auto& a = Unit("skeletons/Danh_Gan_3.json", {0, 0, 0});
    auto& b = Unit("skeletons/Danh_Gan_3.json", {1, 0, 0});
    EXPECT_EQ(&a.skeleton().Data(), &b.skeleton().Data());
    EXPECT_THROW(Unit("skeletons/none.json", {0, 0, 0}), AssetError);
}

TEST_F(SkeletonRendererFixture, APortraitDrawsInsideItsRectangle) {
    auto& object = GameObject::Create("Portrait");
    auto& rect = object.AddComponent<RectTransform>();
    rect.Anchor({0.5f, 0.5f}, {0, 0}, {80, 100});
    // canvas space (y up) to screen pixels
    rect.Layout({0, 0, float(kSize), float(kSize)}, Affine2D{1, 0, 0, -1, 0, float(kSize)});
    auto& portrait = object.AddComponent<SkeletonGraphic>("skeletons/Danh_Xa_9_ui.json");
    portrait.instance.SetSkin("normal");
    portrait.instance.Play("ui", true);
    for (int frame = 0; frame < 4; ++frame) {
        portrait.instance.Advance(0.3f);
        renderer->Clear(Color::Black());
        portrait.DrawUi(*renderer, rect, 1);
        const Rect painted = Painted();
        SCOPED_TRACE(frame);
        EXPECT_GT(painted.h, 50);
        EXPECT_TRUE(Inside(painted, {60, 50, 80, 100}, 8))
            << painted.x << "," << painted.y << " " << painted.w << "x" << painted.h;
    }
    const Vec2 belly = *portrait.BoneScreenPosition(rect, "belly");
    EXPECT_TRUE(Rect({60, 50, 80, 100}).Contains(belly));
    EXPECT_FALSE(portrait.raycastTarget);
}

// A portrait grows in with its popup, then stands still: from its second still frame on, its
// animation plays from pictures made at once, whichever of its animations it was given.
TEST_F(SkeletonRendererFixture, AStillPortraitPlaysItsAnimationFromPicturesMadeAtOnce) {
    auto& object = GameObject::Create("Portrait");
    auto& rect = object.AddComponent<RectTransform>();
    rect.Anchor({0.5f, 0.5f}, {0, 0}, {120, 150});
    auto& portrait = object.AddComponent<SkeletonGraphic>("skeletons/Danh_Xa_9_ui.json");
    portrait.instance.SetSkin("normal");
    const auto layout = [&](float scale) {
        const float k = static_cast<float>(kSize);
        rect.Layout({0, 0, k, k}, Affine2D{scale, 0, 0, -scale, k / 2 * (1 - scale), k / 2 * (1 + scale)});
    };
    const auto frame = [&](float dt) {
        portrait.instance.Advance(dt);
        renderer->Clear(Color::Black());
        portrait.DrawUi(*renderer, rect, 1);
    };
    for (const Animation& animation : portrait.instance.skeleton.Data().Animations()) {
        SCOPED_TRACE(animation.Name());
        portrait.instance.Play(animation.Name(), true);
        for (int grow = 1; grow <= 10; ++grow) {  // growing in: each frame at a new size
            layout(0.5f + 0.05f * static_cast<float>(grow));
            frame(1 / 60.f);
        }
        frame(1 / 60.f);  // the first still frame makes the pictures
        const size_t made = Textures::Count();
        for (float t = 0; t <= animation.Duration() + 0.5f; t += 1 / 60.f) frame(1 / 60.f);
        EXPECT_EQ(Textures::Count(), made);
    }
}

// A unit prepared before a battle draws every frame of every animation, at its own speed and at
// twice it, from the textures the preparation made: a battle rasterises nothing.
TEST_F(SkeletonRendererFixture, APreparedUnitDrawsEveryAnimationFromPreparedPictures) {
    for (const char* file : {"skeletons/Danh_Gan_3.json", "skeletons/Danh_Xa_2.json"}) {
        SkeletonRenderer& unit = Unit(file, {0, -1, 0});
        unit.transform().localScale = {-1, 1, 1};  // facing left draws the same sizes mirrored
        unit.PreparePictures(*camera);
        const size_t prepared = Textures::Count();
        for (const Animation& animation : unit.skeleton().Data().Animations())
            for (const float speed : {1.f, 2.f}) {
                unit.instance.Play(animation.Name(), true);
                for (float t = 0; t <= animation.Duration(); t += speed / 60) {
                    unit.instance.Advance(speed / 60);
                    SceneRenderer::DrawWorld(*renderer);
                }
            }
        EXPECT_EQ(Textures::Count(), prepared) << file;
        GameObject::DestroyImmediate(&unit.gameObject());
    }
}
