#include <gtest/gtest.h>

#include <chrono>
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
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct RenderFixture : ::testing::Test {
    std::unique_ptr<Renderer> renderer;
    fs::path root;
    fs::path oldRoot;
    // The scene is loaded last, once the renderer and the asset root are in place, because tests
    // create their objects in it straight away. A failed renderer ends the set-up before any
    // global is changed.
    void SetUp() override {
        std::string error;
        renderer = Renderer::CreateHeadless(200, 200, error);
        ASSERT_TRUE(renderer) << error;
        Graphics::SetRenderer(renderer.get());
        oldRoot = Assets::Root();
        // The process id keeps test processes that run side by side out of each other's folders,
        // since each one deletes its folder at the end.
        root = fs::temp_directory_path() / ("ml-render-" + std::to_string(::getpid()));
        fs::create_directories(root / "art");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything tries to load it.
        std::ofstream(root / "art/red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#ff0000"/></svg>)";
        std::ofstream(root / "art/bad.svg") << "<svg";
        Assets::SetRoot(root);
        Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    // Cached textures go while the renderer is still set. The global renderer pointer is then
    // cleared, because the fixture's own pointer frees the renderer once this returns.
    void TearDown() override {
        Session::Reset();
        Textures::Clear();
        Graphics::SetRenderer(nullptr);
        Assets::SetRoot(oldRoot);
        fs::remove_all(root);
    }
    // Pixels are four bytes each in rows from the top, without padding: (100, 55) in a 200 wide
    // frame starts at byte (55 * 200 + 100) * 4 = 44400. Alpha is left out, and x and y must lie
    // inside the image as nothing checks them.
    static std::array<int, 3> PixelAt(const Image32& img, int x, int y) {
        const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};
}  // namespace

TEST_F(RenderFixture, SpritesDrawInSortingLayerOrderAndBrokenPicturesDrawNothing) {
    SortingLayers::Define({"Background", "Default", "Unit"});
    auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
    // Half the view's height, so 10 units fill 200 pixels at 20 pixels a unit. The 4 unit sprite
    // covers 60 to 140 and the 6 unit one 40 to 160, which puts (100, 55) on the lower sprite
    // alone.
    camera.orthographicSize = 5;
    camera.backgroundColor = Color::Black();
    auto& top = GameObject::Create("Top").AddComponent<SpriteRenderer>("", Vec2{4, 4});
    top.color = Color::Hex(0x0000FF);
    top.SetSortingLayer("Unit");
    auto& below = GameObject::Create("Below").AddComponent<SpriteRenderer>("art/red.svg", Vec2{6, 6});
    below.SetSortingLayer("Background");
    below.sortingOrder = 100;  // order only counts within a layer
    // At 10 by 10 units these two would fill the whole frame, so anything drawn for them would
    // show in the corner at (5, 5).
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
    // PNG is lossless, so the file must give back the same bytes, alpha included.
    Image32 back;
    ASSERT_TRUE(ReadPng(png, back, error)) << error;
    EXPECT_EQ(back.rgba, frame.rgba);
}

// In a battle nothing is rasterised: a picture asked at a size it has not been rasterised at is
// drawn from its nearest size, and only a picture with no size at all is rasterised; the hold
// released, exact sizes are rasterised again and holders of a near one ask anew.
TEST_F(RenderFixture, HeldRasterisingDrawsFromTheNearestSize) {
    const Sprite small = Textures::Svg("art/red.svg", 10, 10);
    const Sprite large = Textures::Svg("art/red.svg", 40, 40);
    // Taken once both sizes are cached, so a request answered from a near size must leave it
    // unchanged.
    const size_t before = Textures::Count();
    Textures::HoldRasterising(true);
    // 12 by 11 is 2 and 1 away from the small raster but 28 and 29 from the large one; 34 by 36
    // below is nearer to 40 by 40.
    EXPECT_EQ(Textures::Svg("art/red.svg", 12, 11).texture, small.texture);
    EXPECT_EQ(Textures::Svg("art/red.svg", 34, 36).texture, large.texture);
    EXPECT_EQ(Textures::Count(), before);
    std::ofstream(root / "art/blue.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#0000ff"/></svg>)";
    EXPECT_TRUE(Textures::Svg("art/blue.svg", 10, 10).valid()) << "a picture seen for the first time";
    EXPECT_EQ(Textures::Count(), before + 1);
    // Holders compare this number to learn that their sprite may be a near size; releasing the
    // hold must change it.
    const uint64_t generation = Textures::Generation();
    Textures::HoldRasterising(false);
    EXPECT_NE(Textures::Generation(), generation);
    const Sprite exact = Textures::Svg("art/red.svg", 12, 11);
    // The near answer given during the hold must not be remembered as the raster for 12 by 11.
    EXPECT_NE(exact.texture, small.texture);
    EXPECT_EQ(exact.pixelSize.x, 12);
}

// When a scene has loaded, the cache keeps what the last frame drew and drops the rest, pictures
// and labels alike, with the sizes a held battle would borrow from; a sweep that drops something
// tells holders (generation) and preparers (era).
TEST_F(RenderFixture, ASweepDropsWhatTheLastFrameDidNotDraw) {
    ASSERT_TRUE(FontLibrary::Init());
    const TextStyle style{24, true, 0, Color::Black()};
    Textures::Svg("art/red.svg", 10, 10);
    Textures::Svg("art/red.svg", 40, 40);
    Textures::Text("kept", style);
    Textures::Text("dropped", style);
    Textures::EndFrame();
    Textures::DropUnused();  // all drawn in the last frame: nothing goes
    EXPECT_EQ(Textures::Count(), 4u);

    const Sprite kept = Textures::Svg("art/red.svg", 10, 10);
    const Sprite keptText = Textures::Text("kept", style);
    Textures::EndFrame();
    const uint64_t generation = Textures::Generation(), era = Textures::Era();
    Textures::DropUnused();
    EXPECT_EQ(Textures::Count(), 2u) << "the 40 px picture and the other label went";
    EXPECT_NE(Textures::Generation(), generation);
    EXPECT_NE(Textures::Era(), era);
    EXPECT_EQ(Textures::Svg("art/red.svg", 10, 10).texture, kept.texture) << "still cached";
    EXPECT_EQ(Textures::Text("kept", style).texture, keptText.texture);
    Textures::HoldRasterising(true);
    EXPECT_EQ(Textures::Svg("art/red.svg", 38, 38).texture, kept.texture)
        << "a held battle borrows only a size that is still there";
    Textures::HoldRasterising(false);

    Textures::EndFrame();
    const uint64_t quiet = Textures::Generation();
    Textures::Svg("art/red.svg", 20, 20);  // asked for by the new scene before it draws
    Textures::DropUnused();
    EXPECT_EQ(Textures::Count(), 3u);
    EXPECT_EQ(Textures::Generation(), quiet) << "a sweep that drops nothing leaves holders be";
}

// A counter's label is drawn into two textures of its own, taking turns: the one the last frame drew
// stays whole while the next value is drawn into the other, with the pixels the cached label of
// that text has; showing a value again redraws nothing, and a sweep forgets a label no frame asked
// for as it does any text.
TEST_F(RenderFixture, ALiveLabelTakesTurnsBetweenTwoTexturesWithTheCachedLabelsPixels) {
    ASSERT_TRUE(FontLibrary::Init());
    auto& software = static_cast<SoftwareRenderer&>(*renderer);
    const TextStyle style{24, true, 2, Color::Black()};
    const int owner = 0;
    TextureId last = 0;
    for (const char* value : {"1300", "1350", "999", "12.5K"}) {
        const Sprite live = Textures::LiveText(&owner, value, style);
        ASSERT_TRUE(live.valid()) << value;
        EXPECT_NE(live.texture, last) << value << ": a new picture under a new id";
        if (last) {
            Image32 shown;
            EXPECT_TRUE(software.ReadTexture(last, shown)) << value << ": the last value's texture stays";
        }
        EXPECT_EQ(Textures::LiveText(&owner, value, style).texture, live.texture) << value << " again";
        Image32 ours, cached;
        ASSERT_TRUE(software.ReadTexture(live.texture, ours));
        ASSERT_TRUE(software.ReadTexture(Textures::Text(value, style).texture, cached));
        EXPECT_EQ(ours.width, cached.width) << value;
        EXPECT_EQ(ours.rgba, cached.rgba) << value;
        last = live.texture;
    }
    const size_t withLabel = Textures::Count();
    Textures::EndFrame();
    Textures::EndFrame();
    Textures::DropUnused();
    Image32 gone;
    EXPECT_FALSE(software.ReadTexture(last, gone)) << "swept with the texts no frame asked for";
    EXPECT_LT(Textures::Count(), withLabel);
    EXPECT_TRUE(Textures::LiveText(&owner, "1", style).valid()) << "made again when asked";
    Textures::ReleaseLiveText(&owner);
    EXPECT_EQ(Textures::Count(), 0u);
}

// A launch keeps its first frame's pictures in a file, and the next launch draws them from it when
// the SVG bytes and the size are the ones kept; a changed picture, a damaged file or another size
// is rasterised afresh and the file written again, and nothing after the first frame touches it.
TEST_F(RenderFixture, TheFirstFramesPicturesAreKeptForTheNextLaunchWhileTheirSvgIsTheSame) {
    auto& software = static_cast<SoftwareRenderer&>(*renderer);
    const fs::path file = root / "first-frame.rasters";
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // One launch: its first frame draws the picture at `size`; its pixels and the file after it.
    Vec2 ownSize{};
    auto launch = [&](int size) {
        Textures::Clear();
        Textures::KeepFirstFrame(file);
        const Vec2 measured = Textures::SvgSize("art/red.svg");
        if (ownSize.x == 0) ownSize = measured;
        EXPECT_EQ(measured.x, ownSize.x) << "the picture's own size, kept with it";
        EXPECT_EQ(measured.y, ownSize.y);
        Image32 pixels;
        EXPECT_TRUE(software.ReadTexture(Textures::Svg("art/red.svg", size, size).texture, pixels));
        Textures::EndFrame();
        Textures::Svg("art/red.svg", 30, 30);  // a later frame: neither kept nor written
        Textures::EndFrame();
        return std::make_pair(pixels, read(file));
    };
    const auto [red, kept] = launch(16);
    ASSERT_FALSE(kept.empty()) << "written after the first frame";
    EXPECT_EQ(PixelAt(red, 8, 8), (std::array<int, 3>{255, 0, 0}));

    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = fs::last_write_time(file);
    const auto [again, same] = launch(16);
    EXPECT_EQ(again.rgba, red.rgba) << "drawn from the file with the rasteriser's pixels";
    EXPECT_EQ(fs::last_write_time(file), stamp) << "nothing new to keep: not written";

    std::string damaged = kept;
    damaged[damaged.size() / 2] ^= 0x40;  // a flipped bit among the pixels
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    const auto [mended, rewritten] = launch(16);
    EXPECT_EQ(mended.rgba, red.rgba) << "rasterised again, not drawn from the damaged copy";
    EXPECT_EQ(rewritten, kept);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept.substr(0, kept.size() - 5);
    EXPECT_EQ(launch(16).second, kept) << "a cut file likewise";

    EXPECT_NE(launch(20).second, kept) << "another size: kept instead of the old one";
    std::ofstream(root / "art/red.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#0000ff"/></svg>)";
    const auto [blue, changed] = launch(20);
    EXPECT_EQ(PixelAt(blue, 8, 8), (std::array<int, 3>{0, 0, 255})) << "the picture as it is now";
    Textures::KeepFirstFrame({});
}

TEST_F(RenderFixture, ChineseLabelsUseAFaceThatHasThem) {
    ASSERT_TRUE(FontLibrary::Init());
    const TextStyle style{24, true, 0, Color::Black()};
    const Vec2 latin = Textures::MeasureText("Level", style);
    const Vec2 chinese = Textures::MeasureText("升级", style);
    EXPECT_GT(latin.x, 0);
    // One full-width glyph is about 24 px wide and two about 48, so 30 tells two glyphs from one.
    EXPECT_GT(chinese.x, 30) << "two CJK glyphs at 24 px";
    EXPECT_TRUE(Textures::Text("升级", style).valid());
    EXPECT_NE(FontLibrary::FallbackFontPath(), "") << "a CJK face was found";
}

namespace {
// An interface canvas at one pixel per canvas unit, drawn over black.
struct UiDraw : RenderFixture {
    GameObject* canvas = nullptr;
    // The base set-up must run first, as the canvas is created in the scene it loads.
    void SetUp() override {
        RenderFixture::SetUp();
        canvas = &UiFactory::CreateCanvas("Canvas", 0);
        canvas->GetComponent<Canvas>()->referenceResolution = {200, 200};
    }
    // Clearing first lets a test draw twice without the earlier text showing through. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    Image32 Draw() {
        renderer->Clear(Color::Black());
        Canvas::LayoutAndDraw(renderer.get());
        Image32 frame;
        EXPECT_TRUE(renderer->ReadPixels(frame));
        return frame;
    }
    static bool Lit(const Image32& img, int x, int y) {
        return PixelAt(img, x, y) != std::array<int, 3>{0, 0, 0};
    }
};
}  // namespace

TEST_F(UiDraw, ASlicedPictureKeepsItsCornersAndStretchesTheRest) {
    // 30 x 30: red 10 x 10 corners, green edges, a blue middle.
    std::ofstream(root / "art/nine.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30" width="30" height="30">)"
           R"(<rect width="30" height="30" fill="#00ff00"/><rect x="10" y="10" width="10" height="10" fill="#0000ff"/>)"
           R"(<rect width="10" height="10" fill="#ff0000"/><rect x="20" width="10" height="10" fill="#ff0000"/>)"
           R"(<rect y="20" width="10" height="10" fill="#ff0000"/><rect x="20" y="20" width="10" height="10" fill="#ff0000"/></svg>)";
    auto& panel = UiFactory::CreateElement("Panel", *canvas, {0, 1}, {100, -50}, {200, 100});  // the top half
    auto& image = panel.AddComponent<Image>("art/nine.svg");
    image.type = Image::Type::Sliced;
    // Stretched whole, the 30 px picture would grow 6.67 times across and 3.33 times down, and a
    // red corner would cover about 66 by 33 px. The point (16, 4) would then be red, so it is the
    // case that proves the slicing.
    image.border = 10;
    const Image32 frame = Draw();
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const struct {
        int x, y;
        std::array<int, 3> colour;
        const char* why;
    } cases[] = {{4, 4, red, "top left corner"},           {195, 95, red, "bottom right corner"},
                 {16, 4, green, "the corner keeps 10 px"}, {100, 4, green, "top edge, stretched"},
                 {4, 50, green, "left edge, stretched"},   {100, 50, blue, "the middle"}};
    for (const auto& c : cases) EXPECT_EQ(PixelAt(frame, c.x, c.y), c.colour) << c.why;
}

TEST_F(UiDraw, AWrappingLabelBreaksItsLinesInsideItsBox) {
    // x 30 to 170, y 20 to 180 on screen.
    auto& box = UiFactory::CreateElement("Box", *canvas, {0.5f, 0.5f}, {0, 0}, {140, 160});
    auto& label = box.AddComponent<Text>("Plase check your internet connection", 18, Color::White());
    label.wrap = true;
    // Counts the rows with at least one lit pixel, so gaps between lines add nothing, and notes
    // any lit pixel outside the box. The right and bottom limits are exclusive: column 169 is
    // inside, 170 is not.
    const auto rowsAndSpill = [&](const Image32& frame) {
        int rows = 0;
        bool spill = false;
        for (int y = 0; y < 200; ++y) {
            bool lit = false;
            for (int x = 0; x < 200; ++x)
                if (Lit(frame, x, y)) {
                    lit = true;
                    spill = spill || x < 30 || x >= 170 || y < 20 || y >= 180;
                }
            rows += lit;
        }
        return std::pair{rows, spill};
    };
    const auto [rows, spill] = rowsAndSpill(Draw());
    EXPECT_FALSE(spill) << "every line stays in the box";
    EXPECT_GT(rows, 18 * 2) << "three lines at the full size";

    label.text = "你必须解锁并要求怪物领取奖励";  // no blanks: breaks between characters
    const auto [cjkRows, cjkSpill] = rowsAndSpill(Draw());
    EXPECT_FALSE(cjkSpill);
    EXPECT_GT(cjkRows, 26) << "two lines: one line of 18 px lights fewer rows";
}

TEST_F(RenderFixture, AnElementWhoseScaleAnimatesCanKeepOneRasterAndScaleItsQuad) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0);
    canvas.GetComponent<Canvas>()->referenceResolution = {200, 200};
    for (const bool rest : {false, true}) {
        // Emptied for each round, so that the count below holds only the rasters of this round.
        Textures::Clear();
        GameObject& element = UiFactory::CreateElement("Pop", canvas, {0.5f, 0.5f}, {0, 0}, {80, 80});
        auto& image = element.AddComponent<Image>("art/red.svg");
        image.rasterAtRestScale = rest;
        // A pop from 1.25 back to 1, as a counter does at every payment.
        for (int step = 0; step <= 10; ++step) {
            // The scale falls by 0.025 a step, so the 80 unit element is 100, 98, 96 and so on
            // down to 80 px wide: eleven different sizes.
            const float s = 1.25f - 0.025f * static_cast<float>(step);
            element.transform().localScale = {s, s, 1};
            Canvas::LayoutAndDraw(renderer.get());
        }
        EXPECT_EQ(Textures::Count(), rest ? 1u : 11u) << (rest ? "one raster" : "a raster per size");
        Image32 frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        // At scale 1 the element spans 60 to 140, so this pixel lies just inside its right edge.
        EXPECT_EQ(PixelAt(frame, 100 + 38, 100), (std::array<int, 3>{255, 0, 0})) << "drawn at its size";
        // Removed at once, or the next round would lay out and draw this element as well.
        GameObject::DestroyImmediate(&element);
    }
}

// A picture's declared size is the content's word; one declaring a gigantic size must not make the
// engine ask for the pixels. It is refused at the limit and drawn as nothing, like a broken picture,
// and a draw size above the limit is refused too.
TEST_F(RenderFixture, APictureDeclaringAGiganticSizeIsRefusedNotRasterised) {
    const auto svg = [](const std::string& width, const std::string& height) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
               "\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    };
    const struct {
        const char* width;
        const char* height;
        bool usable;
    } cases[] = {{"1e9", "1e9", false},
                 {"10", "1e9", false},
                 {"8193", "10", false},
                 {"8192", "8192", true},
                 {"1200", "2320", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        Vec2 size;
        std::string error;
        EXPECT_EQ(SvgRasterizer::IntrinsicSize(svg(c.width, c.height), size, error), c.usable) << error;
        if (!c.usable) {
            EXPECT_NE(error.find("more than the 8192 a side"), std::string::npos) << error;
        }
    }
    std::ofstream(root / "art/huge.svg") << svg("1e9", "1e9");
    EXPECT_EQ(Textures::SvgSize("art/huge.svg"), Vec2{});
    EXPECT_FALSE(Textures::Svg("art/huge.svg", 64, 64).valid());
    auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.orthographicSize = 5;
    GameObject::Create("Huge").AddComponent<SpriteRenderer>("art/huge.svg", Vec2{4, 0});
    SceneRenderer::DrawWorld(*renderer);  // draws nothing there, and survives

    Image32 pixels;
    std::string error;
    EXPECT_FALSE(SvgRasterizer::Rasterize(svg("10", "10"), 100000, 100000, pixels, error));
    EXPECT_NE(error.find("more than 8192 a side"), std::string::npos) << error;
    EXPECT_TRUE(pixels.rgba.empty());
}
