// A popup draws in the frame that opens it: the first frame after OpenPopup already shows its dim
// and its panel, faint and small as the opening begins, and every later frame shows more of it.
// Once open, popups cost no allocation from frame to frame.
#include "../support/CountingAllocator.h"
#include "PopupFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "ui/PopupCard.h"

namespace {

struct FirstFrame : PopupFixture {
    std::unique_ptr<engine::Renderer> renderer;

    void SetUp() override {
        std::string error;
        renderer = engine::Renderer::CreateHeadless(540, 960, error);
        ASSERT_TRUE(renderer) << error;
        engine::Graphics::SetRenderer(renderer.get());
        PopupFixture::SetUp();
    }
    void TearDown() override {
        PopupFixture::TearDown();
        engine::Textures::Clear();
        engine::Graphics::SetRenderer(nullptr);
    }
    // The drawing that ends a frame.
    engine::Image32 Draw() {
        renderer->Clear(engine::Color::Hex(0x20304A));
        engine::Canvas::LayoutAndDraw(renderer.get());
        engine::Image32 frame;
        EXPECT_TRUE(renderer->ReadPixels(frame));
        return frame;
    }
    // One more frame as the game runs it: the frame's updates, then the drawing.
    engine::Image32 Frame() {
        Step();
        return Draw();
    }
    static std::array<int, 3> At(const engine::Image32& img, int x, int y) {
        const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

}  // namespace

TEST_F(FirstFrame, APopupShowsInTheFrameThatOpensIt) {
    const engine::Image32 before = Frame();
    for (PopupID id : {PopupID::PopupSetting, PopupID::PopupNotice, PopupID::PopupCard}) {
        SCOPED_TRACE(std::string(ToString(id)));
        // Opened as a button's click opens it: before the frame's drawing.
        manager->OpenPopup<Korvel::Core::Popup>(id);
        int frames = 0;
        // The panel's middle (the screen's) and a corner of the dim.
        for (engine::Image32 now = Draw();
             At(now, 270, 480) == At(before, 270, 480) || At(now, 10, 10) == At(before, 10, 10);
             now = Frame()) {
            ++frames;
            ASSERT_LT(frames, 10) << "the popup never drew";
        }
        EXPECT_LT(frames, 2) << "frames from OpenPopup to the popup's first pixels";
        manager->DisableAllPopup();
        Frame();
    }
}

TEST_F(FirstFrame, OpenPopupsAllocateNothingFrameToFrame) {
    manager->OpenPopup<Korvel::Core::Popup>(PopupID::PopupSetting);
    PopupDoor::Notice("RETRY", "Video Ads not available");
    manager->OpenPopup<Korvel::Core::Popup>(PopupID::PopupSetting, {}, 5);  // the loading spinner turns
    for (int i = 0; i < 90; ++i) Frame();  // every size the animations pass through is rasterised
    const long long before = AllocationCount();
    for (int i = 0; i < 60; ++i) {
        Step();
        engine::Canvas::LayoutAndDraw(renderer.get());
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(FirstFrame, TheCardPopupAllocatesNothingFrameToFrameOnEveryTab) {
    PopupDoor::Open(PopupID::PopupCard);
    auto* card = dynamic_cast<PopupCard*>(manager->GetPopup(PopupID::PopupCard));
    ASSERT_NE(card, nullptr);
    for (const auto tab : {PopupCard::PopupCardTab::Skill, PopupCard::PopupCardTab::Melee}) {
        card->SetTab(tab);
        for (int i = 0; i < 90; ++i) Frame();  // opened, every portrait made and every label drawn
        const long long before = AllocationCount();
        for (int i = 0; i < 60; ++i) {
            Step();
            engine::Canvas::LayoutAndDraw(renderer.get());
        }
        EXPECT_EQ(AllocationCount() - before, 0) << static_cast<int>(tab);
    }
}
