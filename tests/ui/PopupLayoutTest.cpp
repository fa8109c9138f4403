// Every popup's buttons lie on screen, and a press on one's middle reaches it, on phones, long
// phones, tablets and landscape windows: the popups' canvas keeps the whole reference panel in
// view, whichever of the window's sides is the tighter.
#include <algorithm>
#include <cmath>

#include "EveryPopup.h"
#include "engine/ui/ScrollGrid.h"

namespace {

// Where an interface element lies on screen, in pixels.
engine::Rect ScreenBounds(const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Vec2 a = rt.toScreen().Apply({r.x, r.y}), b = rt.toScreen().Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool InList(const engine::Button* button) {
    return button->gameObject().GetComponentInParent<engine::ScrollGrid>() != nullptr;
}

bool InListView(const engine::Button& button) {
    const auto* grid = button.gameObject().GetComponentInParent<engine::ScrollGrid>();
    const engine::Rect view = ScreenBounds(*grid->gameObject().GetComponent<engine::RectTransform>());
    const engine::Rect r = ScreenBounds(*button.gameObject().GetComponent<engine::RectTransform>());
    return r.x >= view.x - 0.5f && r.y >= view.y - 0.5f && r.x + r.w <= view.x + view.w + 0.5f &&
           r.y + r.h <= view.y + view.h + 0.5f;
}

}  // namespace

TEST_F(RewardPopupFixture, OnEveryWindowEveryPopupsButtonsLieOnScreen) {
    const struct {
        int width, height;
    } windows[] = {{540, 960},  {540, 1170}, {540, 1260}, {768, 1024}, {1080, 2400},
                   {1024, 768}, {960, 540},  {1280, 720}, {2400, 1080}};
    for (const auto [width, height] : windows) {
        engine::Screen::SetFallbackSize(width, height);
        LoadBattle();
        for (const PopupCase& c : EveryPopup()) {
            SCOPED_TRACE(std::string(ToString(c.id)) + " on " + std::to_string(width) + "x" +
                         std::to_string(height));
            c.open(*this);
            Run(c.settle);
            const Korvel::Core::Popup* popup = manager->GetPopup(c.id);
            ASSERT_TRUE(popup && popup->shown());
            engine::Canvas::LayoutAndDraw(nullptr);
            // The buttons of a scrolling list's cells show by their item's state, and only those
            // wholly in the list's view can be pressed: the rest wait under its mask.
            std::vector<engine::Button*> all;
            popup->gameObject().GetComponentsInChildren<engine::Button>(all, true);
            std::vector<engine::Button*> shown = ShownButtons(*popup);
            std::erase_if(all, InList);
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](auto* b) { return !InList(b); }),
                      static_cast<std::ptrdiff_t>(all.size()))
                << "every button the popup has is shown here";
            std::erase_if(shown, [](const engine::Button* b) { return InList(b) && !InListView(*b); });
            for (const engine::Button* button : shown) {
                const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
                const engine::Rect r = ScreenBounds(*rt);
                const std::string name = button->gameObject().name;
                EXPECT_GE(r.x, -0.5f) << name;
                EXPECT_GE(r.y, -0.5f) << name;
                EXPECT_LE(r.x + r.w, width + 0.5f) << name;
                EXPECT_LE(r.y + r.h, height + 0.5f) << name;
                const engine::GameObject* hit = engine::Canvas::Raycast(rt->ScreenCenter());
                EXPECT_TRUE(hit && hit->GetComponentInParent<engine::Button>() == button)
                    << name << ": a press on its middle reaches something else";
            }
            manager->DisableAllPopup();
        }
    }
}
