// The pieces list screens are built of: tabs, a scrolling grid of pooled cells, greyed locked items.
#include <gtest/gtest.h>

#include <vector>

#include "engine/UiFixture.h"
#include "engine/app/Frame.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GreyOut.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/TabGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiFixture;

namespace {
// Three tabs, the last with a page.
struct TabFixture : UiFixture {
    TabGroup* tabs = nullptr;
    std::vector<Button*> buttons;
    GameObject* page = nullptr;
    std::vector<int> selections;
    void SetUp() override {
        UiFixture::SetUp();
        tabs = &canvas->AddComponent<TabGroup>();
        for (int i = 0; i < 3; ++i) {
            auto& go =
                UiFactory::CreateElement("Tab", *canvas, {0.5f, 1}, {-150.f + 150 * i, -50}, {140, 80});
            go.AddComponent<Image>();
            buttons.push_back(&go.AddComponent<Button>());
        }
        page = &UiFactory::CreateStretched("Page", *canvas);
        for (int i = 0; i < 3; ++i) tabs->Add(*buttons[i], i == 2 ? page : nullptr);
        tabs->onSelected.Add([this](int i) { selections.push_back(i); });
    }
    Color TintOf(int i) const { return buttons[i]->gameObject().GetComponent<Image>()->color; }
};
}  // namespace

TEST_F(TabFixture, SelectingTintsTheTabsShowsItsPageAndTellsEveryTime) {
    EXPECT_EQ(tabs->selected(), -1);
    EXPECT_FALSE(page->activeSelf()) << "a page shows only while its tab is selected";
    ASSERT_TRUE(tabs->Select(2));
    EXPECT_EQ(TintOf(2), tabs->activeColor);
    EXPECT_EQ(TintOf(0), tabs->inactiveColor);
    EXPECT_TRUE(page->activeSelf());

    Canvas::LayoutAndDraw(nullptr);
    const Vec2 first = buttons[0]->gameObject().GetComponent<RectTransform>()->ScreenCenter();
    Pointer(Input::PointerDown, first);
    Pointer(Input::PointerUp, first);
    EXPECT_EQ(tabs->selected(), 0);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(TintOf(0), tabs->activeColor);
    EXPECT_EQ(TintOf(2), tabs->inactiveColor);
    tabs->Select(0);
    EXPECT_EQ(selections, (std::vector<int>{2, 0, 0})) << "the same tab again refills it too";
}

TEST_F(TabFixture, AHiddenTabCannotBeSelectedAndHidingTheSelectedOneClearsIt) {
    tabs->Select(2);
    tabs->SetTabVisible(2, false);
    EXPECT_EQ(tabs->selected(), -1);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_FALSE(tabs->Select(2));
    EXPECT_FALSE(tabs->Select(3));
    EXPECT_FALSE(tabs->Select(-1));
    EXPECT_EQ(tabs->selected(), -1);
    tabs->SetTabVisible(2, true);
    EXPECT_TRUE(tabs->Select(2));
    EXPECT_EQ(selections, (std::vector<int>{2, 2}));
}

namespace {
// A 400 x 300 grid of two columns, 180 x 100 cells 10 apart: rows every 110 units, so four rows
// (eight cells) cover any scroll position. Each cell is a button with a label naming its item.
struct GridFixture : UiFixture {
    ScrollGrid* grid = nullptr;
    int made = 0, binds = 0;
    std::vector<int> clicked;
    void SetUp() override {
        UiFixture::SetUp();
        auto& view = UiFactory::CreateElement("Grid", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 300});
        view.AddComponent<RectMask>();
        view.AddComponent<Image>().color = Color{0, 0, 0, 0};
        grid = &view.AddComponent<ScrollGrid>();
        grid->columns = 2;
        grid->cellSize = {180, 100};
        grid->spacing = {10, 10};
        grid->makeCell = [this](GameObject& parent) -> GameObject& {
            ++made;
            auto& cell = UiFactory::CreateElement("Cell", parent);
            cell.AddComponent<Image>();
            auto& button = cell.AddComponent<Button>();
            auto& label = cell.AddComponent<Text>();
            button.onClick.Add([this, &label] { clicked.push_back(std::stoi(label.text)); });
            return cell;
        };
        grid->bindCell = [this](GameObject& cell, int index) {
            ++binds;
            cell.GetComponent<Text>()->text = std::to_string(index);
        };
        Canvas::LayoutAndDraw(nullptr);
        grid->SetCount(50);
        Steps(1);
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Frame::Step(1 / 60.f);
            Canvas::LayoutAndDraw(nullptr);
        }
    }
    int ShownItem(int index) const {
        GameObject* cell = grid->CellFor(index);
        return cell ? std::stoi(cell->GetComponent<Text>()->text) : -1;
    }
    Vec2 CentreOf(int index) const {
        return grid->CellFor(index)->GetComponent<RectTransform>()->ScreenCenter();
    }
    // A drag from `from` by `canvasUp` canvas units upwards, over a few frames.
    void Drag(Vec2 from, float canvasUp, bool release = true) {
        Pointer(Input::PointerDown, from);
        Steps(1);
        for (int i = 1; i <= 4; ++i) {
            Pointer(Input::PointerMove, {from.x, from.y - 2 * canvasUp * i / 4});
            Steps(1);
        }
        if (release) {
            Pointer(Input::PointerUp, {from.x, from.y - 2 * canvasUp});
            Steps(1);
        }
    }
};
}  // namespace

TEST_F(GridFixture, OneScreenfulOfCellsServesAnyLengthAndASteadyFrameBindsNothing) {
    EXPECT_EQ(grid->pooledCells(), 8);
    EXPECT_EQ(made, 8);
    EXPECT_EQ(ShownItem(0), 0);
    EXPECT_EQ(ShownItem(7), 7);
    EXPECT_EQ(grid->CellFor(8), nullptr);
    EXPECT_FLOAT_EQ(grid->contentHeight(), 25 * 100 + 24 * 10);
    // Two columns centred, rows from the top: item 1 right of item 0, item 2 under it.
    EXPECT_NEAR(CentreOf(0).x, 540 - 2 * 95, 1e-3);
    EXPECT_NEAR(CentreOf(1).x, 540 + 2 * 95, 1e-3);
    EXPECT_NEAR(CentreOf(0).y, 960 - 2 * 150 + 2 * 50, 1e-3);
    EXPECT_NEAR(CentreOf(2).y - CentreOf(0).y, 2 * 110, 1e-3);

    const int before = binds;
    Steps(10);
    EXPECT_EQ(binds, before);

    grid->SetScroll(220);  // two rows on: items 0-3 leave, 8-11 come in on the same cells
    Steps(1);
    EXPECT_EQ(grid->CellFor(0), nullptr);
    EXPECT_EQ(ShownItem(4), 4);
    EXPECT_EQ(ShownItem(11), 11);
    EXPECT_NEAR(CentreOf(4).y, 960 - 2 * 150 + 2 * 50, 1e-3) << "item 4 now in the top row";
    EXPECT_EQ(made, 8);
    EXPECT_EQ(binds, before + 8) << "every cell moved to a new item once, the first four rows differ";
}

TEST_F(GridFixture, ScrollStopsAtBothEndsAndTheLastRowMayBeShort) {
    struct Case {
        int count;
        float askedScroll, scroll;
        int lastItem, cells;  // the last item in view, the cells shown
    };
    // 49 items: 25 rows, the last one item; 3 items fit the view and cannot scroll; none at all.
    for (const Case& c : {Case{49, 1e6f, 2440, 48, 5}, Case{50, -50, 0, 7, 8}, Case{3, 100, 0, 2, 3},
                          Case{0, 100, 0, -1, 0}}) {
        SCOPED_TRACE(c.count);
        grid->SetCount(c.count);
        grid->SetScroll(c.askedScroll);
        Steps(1);
        EXPECT_FLOAT_EQ(grid->scroll(), c.scroll);
        int active = 0;
        for (const auto& child : grid->gameObject().children()) active += child->activeSelf();
        if (c.lastItem >= 0) {
            EXPECT_EQ(ShownItem(c.lastItem), c.lastItem);
        }
        EXPECT_EQ(grid->CellFor(c.lastItem + 1), nullptr);
        EXPECT_EQ(active, c.cells);
    }
    EXPECT_EQ(made, 8) << "a shorter list reuses the pool, it never grows past a screenful";
}

TEST_F(GridFixture, ADragScrollsWithoutClickingTheCellItStartedOnAndATapClicks) {
    const Vec2 onItem2 = CentreOf(2);
    Drag(onItem2, 100);
    EXPECT_TRUE(clicked.empty()) << "the press became a scroll";
    EXPECT_GE(grid->scroll(), 100.f);
    const float released = grid->scroll();
    Steps(30);
    EXPECT_GT(grid->scroll(), released) << "a released drag glides on";
    Steps(180);
    const float rest = grid->scroll();
    Steps(10);
    EXPECT_FLOAT_EQ(grid->scroll(), rest) << "and comes to rest";

    grid->SetScroll(0);
    Steps(1);
    Drag(CentreOf(2), 3);  // a finger's wobble is still a tap
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_FLOAT_EQ(grid->scroll(), 0);

    Drag(CentreOf(0), -200);  // down past the top
    EXPECT_FLOAT_EQ(grid->scroll(), 0);
}

TEST_F(GridFixture, TheWheelOverTheGridGlidesAndElsewhereDoesNothing) {
    const auto turn = [](Vec2 at, float notches) {
        Input::BeginFrame();
        Input::PointerMove(at);
        Input::Wheel(notches);
        Frame::Step(1 / 60.f);
        Canvas::LayoutAndDraw(nullptr);
        Input::BeginFrame();  // the notches were this frame's
    };
    turn({540, 200}, -1);  // above the grid's frame
    Steps(60);
    EXPECT_FLOAT_EQ(grid->scroll(), 0);

    turn({540, 960}, -1);  // a notch towards the player, over the grid: on down the list
    const float first = grid->scroll();
    EXPECT_GT(first, 0.f);
    Steps(10);
    EXPECT_GT(grid->scroll(), first) << "it glides on after the notch";
    Steps(180);
    EXPECT_NEAR(grid->scroll(), grid->wheelStep, 10) << "and comes to rest a step further";
    EXPECT_TRUE(clicked.empty());

    turn({540, 960}, 3);  // three notches back: past the top, held there
    Steps(180);
    EXPECT_FLOAT_EQ(grid->scroll(), 0);
}

TEST_F(GridFixture, AListOneScreenfulCoversKeepsEachItemOnItsCell) {
    grid->columns = 1;
    grid->SetCount(3);  // three rows of 110 in a 300 view: it scrolls, yet four cells cover it
    Steps(1);
    GameObject* cells[3] = {grid->CellFor(0), grid->CellFor(1), grid->CellFor(2)};
    const int before = binds;
    for (float at : {grid->maxScroll(), 10.f, 0.f}) {
        grid->SetScroll(at);
        Steps(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->CellFor(i), cells[i]) << at;
    }
    EXPECT_GT(grid->maxScroll(), 0.f);
    EXPECT_EQ(binds, before) << "scrolling a short list binds nothing";
}

TEST_F(GridFixture, APressOnAPopupOverTheGridDoesNotScrollIt) {
    auto& popup = UiFactory::CreateStretched("Popup", *canvas);
    popup.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    popup.AddComponent<InputBlock>();
    Canvas::LayoutAndDraw(nullptr);
    Drag({540, 960}, 100);
    EXPECT_FLOAT_EQ(grid->scroll(), 0);
}

TEST_F(UiFixture, GreyOutGreysEveryGraphicBelowAndGivesTheColoursBack) {
    auto& item = UiFactory::CreateElement("Card", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 300});
    auto& bg = item.AddComponent<Image>();
    bg.color = Color::Hex(0xD04020);
    auto& name = UiFactory::CreateElement("Name", item).AddComponent<Text>("Knight");
    name.color = Color{1, 1, 1, 0.5f};
    auto& hidden = UiFactory::CreateElement("Badge", item);
    auto& badge = hidden.AddComponent<Image>();
    hidden.SetActive(false);  // greyed too, so it is grey when it shows
    auto& grey = item.AddComponent<GreyOut>();

    grey.SetGrey(true);
    grey.SetGrey(true);  // twice must not take the grey for the colour to give back
    EXPECT_EQ(bg.color, GreyOut::Grey(Color::Hex(0xD04020), grey.shade));
    EXPECT_FLOAT_EQ(bg.color.r, bg.color.b);
    EXPECT_FLOAT_EQ(name.color.a, 0.5f) << "alpha kept";
    EXPECT_LT(badge.color.r, 1.f);
    grey.SetGrey(false);
    EXPECT_EQ(bg.color, Color::Hex(0xD04020));
    EXPECT_EQ(name.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(badge.color, Color::White());
}

namespace {
// Remembers every clip the canvas sets.
struct ClipRecorder : NullRenderer {
    std::vector<Rect> clips;
    ClipRecorder() : NullRenderer(1080, 1920) {}
    void SetClip(const Rect& screen) override { clips.push_back(screen); }
};
}  // namespace

TEST_F(UiFixture, AMaskInsideAMaskClipsToBothAndGivesTheOuterClipBack) {
    // A list 400 x 300 in the middle (pixels 140..940 x 660..1260); a cell's portrait mask
    // reaching 50 units past its right edge, then a second cell after it, and a mask wholly below it.
    auto& list = UiFactory::CreateElement("List", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 300});
    list.AddComponent<RectMask>();
    auto& portrait = UiFactory::CreateElement("Portrait", list, {0.5f, 0.5f}, {200, 0}, {100, 100});
    portrait.AddComponent<RectMask>();
    UiFactory::CreateStretched("Face", portrait).AddComponent<Image>();
    UiFactory::CreateElement("Next", list, {0.5f, 0.5f}, {0, 0}, {50, 50}).AddComponent<Image>();
    auto& below = UiFactory::CreateElement("Below", list, {0.5f, 0.5f}, {0, -400}, {100, 100});
    below.AddComponent<RectMask>();
    UiFactory::CreateStretched("Hidden", below).AddComponent<Image>();

    ClipRecorder renderer;
    Canvas::LayoutAndDraw(&renderer);
    const Rect outer{140, 660, 800, 600};
    ASSERT_EQ(renderer.clips.size(), 6u);
    EXPECT_EQ(renderer.clips[0], outer);
    EXPECT_EQ(renderer.clips[1], (Rect{840, 860, 100, 200})) << "the portrait inside the list only";
    EXPECT_EQ(renderer.clips[2], outer) << "the next cell is clipped to the list again";
    EXPECT_EQ(renderer.clips[3].w * renderer.clips[3].h, 0) << "the mask below the list shows nothing";
    EXPECT_EQ(renderer.clips[4], outer);
    EXPECT_EQ(renderer.clips[5], Rect{}) << "and nothing is clipped after the list";
}
