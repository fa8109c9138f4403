// The popup framework: stacking, the board's state and the clock while popups show, the back key,
// delayed opens with the loading popup, closing with and without an animation, and the doors the
// layers below open popups through.
#include <algorithm>

#include "PopupFixture.h"
#include "data/CharacterDataManager.h"
#include "engine/ui/InputBlock.h"
#include "ui/PopupComingSoon.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSpin.h"
#include "units/NumberUtils.h"

using Korvel::Core::Popup;

// Opens one popup over another and reads the stack three ways: the manager's top id, its count of
// open popups, and the order of its child objects. Closing the upper one has to move the id back
// to kAnimated and report a count of 1.
TEST_F(PopupFixture, NewerPopupsStackOnTopAndAreCounted) {
    // Added before the first opening so that the record holds both changes. The check for {1, 2}
    // below would fail if either opening reported twice or not at all.
    GameEvent::OnPopupChanged.Add([this](int count) { popupChanges.push_back(count); });
    int filled = 0;
    manager->OpenPopup<TestPopup>(kAnimated, [&](TestPopup& popup) {
        EXPECT_FALSE(popup.shown()) << "the callback fills the popup before it shows";
        ++filled;
    });
    TestPopup* first = Get(kAnimated);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(first->shows, 1) << "with no delay the popup has shown when OpenPopup returns";
    TestPopup* second = Open(kPlain);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->showingPopup(), kPlain);
    EXPECT_EQ(manager->OpeningCount(), 2);
    EXPECT_EQ(&manager->gameObject().children().back()->transform(), &second->transform())
        << "the newest popup draws above the others";
    EXPECT_TRUE(first->gameObject().GetComponent<engine::InputBlock>())
        << "every popup blocks presses below it";
    EXPECT_EQ(popupChanges, (std::vector<int>{1, 2}));

    // kPlain has no animator, so the checks can follow at once. An animated popup would still
    // count as shown here until its close had run out.
    second->Close();
    EXPECT_FALSE(second->shown()) << "a popup without an animator is hidden in the same frame";
    EXPECT_EQ(manager->showingPopup(), kAnimated);
    EXPECT_EQ(popupChanges.back(), 1);
}

// Covers the two answers to a repeated request. On top, the request is dropped before its callback
// runs. Below another popup it goes through the full opening, which fills the popup, shows it and
// moves it to the front.
TEST_F(PopupFixture, OpeningThePopupOnTopDoesNothingButOneBelowOpensAgain) {
    TestPopup* animated = Open(kAnimated);
    int callbacks = 0;
    manager->OpenPopup<TestPopup>(kAnimated, [&](TestPopup&) { ++callbacks; });
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(animated->shows, 1);

    Open(kPlain);
    manager->OpenPopup<TestPopup>(kAnimated, [&](TestPopup&) { ++callbacks; });
    EXPECT_EQ(callbacks, 1) << "shown but not on top: the whole opening runs again";
    EXPECT_EQ(animated->shows, 2);
    EXPECT_EQ(manager->showingPopup(), kAnimated);
    EXPECT_EQ(manager->gameObject().children().back().get(), &animated->gameObject());
    // Two instances give three entries: animated, plain, then animated again. Code that walks this
    // list can therefore meet the same popup more than once.
    EXPECT_EQ(manager->GetOpeningPopups().size(), 3u) << "an instance listed twice counts twice";
}

TEST_F(PopupFixture, TheOpeningAnimationEndsInOnShowDoneOnRealTime) {
    std::vector<PopupID> done;
    Korvel::Core::PopupManager::OnShowDone.Add([&](PopupID id, Popup*) { done.push_back(id); });
    TestPopup* popup = Open(kPausing);
    EXPECT_EQ(popup->showDones, 0);
    // Set after the opening, with the animation already under way. If the animation counted game
    // time it would stand still from here, and showDones would stay at 0.
    engine::Time::timeScale = 0;  // the popup's own pause: the animation runs on regardless
    Run(PopupFrame::kOpenSeconds + 0.05f);
    EXPECT_EQ(popup->showDones, 1);
    EXPECT_EQ(done, std::vector<PopupID>{kPausing});
    EXPECT_FLOAT_EQ(popup->rootObj->transform().localScale.x, 1) << "the panel rests at its size";
}

// The two waits bracket the end of the close. The first stops 0.1 s short of kCloseSeconds, and
// the second brings the total to 0.05 s past it, so both a hide that comes early and one that
// comes late fail.
TEST_F(PopupFixture, AnAnimatedPopupHidesHalfASecondOfRealTimeAfterItsClose) {
    TestPopup* popup = Open(kAnimated);
    Run(0.5f);
    bool heardEnd = false;
    // The listener has to be called before hiding empties the list. With the order reversed
    // heardEnd would stay false, while the count of 0 below would still hold.
    popup->onCloseDone.Add([&] { heardEnd = true; });
    engine::Time::timeScale = 0;
    popup->Close();
    EXPECT_TRUE(popup->isClosing);
    Run(Popup::kCloseSeconds - 0.1f);
    EXPECT_TRUE(popup->shown()) << "the close animation plays";
    Run(0.15f);
    EXPECT_FALSE(popup->shown());
    EXPECT_TRUE(heardEnd) << "a listener of the end hears it, though hiding clears the listeners";
    EXPECT_EQ(popup->onCloseDone.Count(), 0u) << "listeners last one showing";
}

// An animated close leaves a hide waiting in the future, and a new opening has to cancel it. Both
// routes are tried: the popup asked for again while nothing covers it, and while kPlain lies over
// it.
TEST_F(PopupFixture, ReopeningAClosingPopupKeepsItOpen) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "on top" : "below another");
        TestPopup* popup = Open(kAnimated);
        Run(0.5f);
        if (!onTop) Open(kPlain);
        popup->Close();
        Run(0.2f);
        // This comes 0.2 s into a close of half a second, so the old hide is still about 0.3 s
        // away. The one-second run below carries the test well past that moment.
        Open(kAnimated);
        EXPECT_FALSE(popup->isClosing);
        Run(1);
        EXPECT_TRUE(popup->shown()) << "the earlier close no longer hides it";
        manager->DisableAllPopup();
    }
}

// One press leads to two closes of the same popup, the second after kBackCloseSeconds. The
// counters tell a press that was ignored from one that went to the wrong popup, which shown()
// alone could not do during the animation.
TEST_F(PopupFixture, TheBackKeyClosesTheTopPopupAndClosesItAgainSoonAfter) {
    Back();
    EXPECT_FALSE(manager->hasPopup()) << "no popup: the key does nothing";
    TestPopup* below = Open(kPausing);
    TestPopup* top = Open(kAnimated);
    Back();
    EXPECT_EQ(top->closes, 1);
    EXPECT_TRUE(top->isClosing);
    EXPECT_EQ(below->closes, 0) << "only the top-most popup closes";
    Run(Popup::kBackCloseSeconds + 0.02f);
    EXPECT_EQ(top->closes, 2) << "the second close, 0.1 s of real time later";
    // Only about 0.1 s of the half-second close has passed, so the top popup is still closing. The
    // press must neither close it a third time nor fall through to the popup below.
    Back();
    EXPECT_EQ(top->closes, 2) << "a closing popup ignores the key";
    EXPECT_EQ(below->closes, 0);
    // Lets the upper close run out. After that the lower popup is the top one, and the next press
    // goes to it.
    Run(0.5f);
    Back();
    EXPECT_EQ(below->closes, 1);
    Run(Popup::kCloseSeconds + 0.05f);
    EXPECT_FALSE(below->shown());

    TestPopup* bare = Open(kPlain);
    Back();
    // Waits longer than the 0.1 s after which a second close would come, so a delayed close would
    // be caught as well as an immediate one.
    Run(0.2f);
    EXPECT_EQ(bare->closes, 0) << "no close button: the key leads nowhere";
    EXPECT_TRUE(bare->shown());
}

// Takes the real settings popup, because its close button can be tapped. The second close arrives
// by key, by direct call or by tap, and onClose must still have run once in total.
TEST_F(PopupFixture, ASecondCloseDoesNotRestartTheCloseAnimation) {
    // However the second close comes, the popup hides half a second after the first.
    enum class Again { BackKey, Call, Tap };
    for (const Again again : {Again::BackKey, Again::Call, Again::Tap}) {
        SCOPED_TRACE(static_cast<int>(again));
        manager->OpenPopup<Popup>(PopupID::PopupSetting);
        Popup* popup = manager->GetPopup(PopupID::PopupSetting);
        Run(0.5f);
        ASSERT_NE(popup->btnClose, nullptr);
        int played = 0;
        popup->onClose.Add([&] { ++played; });
        // Time already spent since the first close, in seconds at 60 frames per second. The key
        // costs one frame here and a tap two, and the wait further down is shortened by this sum.
        float elapsed = 0;
        if (again == Again::BackKey) {
            Back();  // the key closes at once and again 0.1 s later
            elapsed = 1 / 60.f;
        } else {
            Tap(*popup->btnClose.get());
            elapsed = 2 / 60.f;
            Run(0.2f);
            elapsed += 0.2f;
            if (again == Again::Call) {
                popup->Close();
            } else {
                Tap(*popup->btnClose.get());
                elapsed += 2 / 60.f;
            }
        }
        EXPECT_TRUE(popup->isClosing);
        // Brings all three cases to about 0.45 s after the first close. For Call, 2/60 + 0.2 s are
        // gone, so about 0.217 s remain to wait. The next 0.1 s leads to 0.55 s, too early for an
        // animation restarted at 0.1 or 0.2 s to have ended.
        Run(Popup::kCloseSeconds - 0.05f - elapsed);
        EXPECT_TRUE(popup->shown()) << "the close animation plays";
        Run(0.1f);
        EXPECT_FALSE(popup->shown()) << "hidden half a second after the first close";
        EXPECT_EQ(played, 1);
    }
}

TEST_F(PopupFixture, TheBackKeyLeavesAGameWinPopupOpen) {
    TestPopup* below = Open(kPlain);
    TestPopup* top = Open(kAnimated);
    // Set on the open popup itself. The flag is what holds the key back here, since the same kind
    // of popup without it closes on one press.
    top->isPopupGameWin = true;
    Back();
    // Longer than the 0.1 s to a second close and the half second of a close animation together
    // would need to show, so a late reaction to the key is seen too.
    Run(0.6f);
    EXPECT_EQ(top->closes, 0);
    EXPECT_EQ(below->closes, 0) << "nothing below it closes either";
    EXPECT_TRUE(top->shown());
}

TEST_F(PopupFixture, TheBackKeyWaitsForTheManagerToStart) {
    Open(kPlain);
    manager->isInit = false;
    Back();
    EXPECT_TRUE(Get(kPlain)->shown());
}

// Follows the hand-over between two popups. The requested one exists from the start but stays
// hidden for 0.5 s while the loading popup is on top. Then it takes the top, and the loading popup
// plays its own close beneath it.
TEST_F(PopupFixture, ADelayedOpenShowsTheLoadingPopupMeanwhile) {
    Open(kPlain, 0.5f);
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupLoading);
    TestPopup* popup = Get(kPlain);
    ASSERT_NE(popup, nullptr) << "made at once, shown after the delay";
    EXPECT_FALSE(popup->shown());
    Run(0.55f);
    EXPECT_TRUE(popup->shown());
    EXPECT_EQ(manager->showingPopup(), kPlain);
    const Popup* loading = manager->GetPopup(PopupID::PopupLoading);
    EXPECT_TRUE(loading->isClosing) << "the loading popup goes as the popup opens";
    // The loading popup closes with an animation, so it is still shown right after the hand-over
    // and needs this further wait to disappear.
    Run(0.6f);
    EXPECT_FALSE(loading->shown());
}

// The board state and the clock follow different rules. Each opening here sets the board to Popup
// and each close sets it to Prepare, whatever else is open. The clock takes the setting of the
// popup shown last, so it can run while a pausing popup still lies underneath.
TEST_F(PopupFixture, APopupInTheBattleHoldsTheBoardAndItsPauseHoldsTheClock) {
    LoadBattle();
    ASSERT_EQ(Board(), GameState::Prepare);
    TestPopup* pausing = Open(kPausing);
    EXPECT_EQ(Board(), GameState::Popup);
    EXPECT_EQ(engine::Time::timeScale, 0) << "a pausing popup stops the game clock";
    TestPopup* plain = Open(kPlain);
    EXPECT_EQ(engine::Time::timeScale, 1) << "the last shown popup decides";
    // Closing the plain popup does not hand the clock back to the pausing one below: timeScale
    // stays 1 instead of returning to 0.
    plain->Close();
    EXPECT_EQ(Board(), GameState::Prepare) << "every close sets Prepare, even with a popup left";
    EXPECT_EQ(engine::Time::timeScale, 1) << "a popup is still shown";
    pausing->Close();
    // The second call finds the popup already closing. It must not begin another close, or the
    // wait of kCloseSeconds + 0.05 s below would end too early for the hide.
    pausing->Close();
    EXPECT_EQ(Board(), GameState::Prepare) << "a close of a closing popup only sets the state";
    Run(Popup::kCloseSeconds + 0.05f);
    EXPECT_FALSE(pausing->shown());
    EXPECT_EQ(engine::Time::timeScale, 1) << "the last popup hidden: the clock runs";
}

// Builds the case in which the board's own state offers no protection: Prepare is set although a
// popup is still shown. The press then has to be stopped by the interface before the board sees
// it.
TEST_F(PopupFixture, NoPressUnderAPopupReachesTheBoard) {
    LoadBattle();
    Open(kAnimated);
    Open(kPlain)->Close();  // the board is in Prepare again, a popup still shows
    Run(0.6f);
    ASSERT_EQ(Board(), GameState::Prepare);
    // The player's melee unit stands on slot (2, 0).
    const Slot* slot = nullptr;
    for (const auto& ref : Slot::allPlayerSlots)
        if (ref && ref->position() == int2{2, 0}) slot = ref.get();
    // Without a slot that holds a unit, a press would start no drag in any case and the final
    // check would prove nothing.
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->content(), nullptr);
    const engine::Vec3 world = slot->transform().position();
    const engine::Vec2 at = GameManager::Instance()->mainCamera->WorldToScreen(world);
    // The steps follow a frame's order. The pointer goes down, the canvas is laid out so that the
    // popup's rectangles are current, the interface gets the press first, and then Step lets the
    // game react to what is left.
    engine::Input::BeginFrame();
    engine::Input::PointerDown(at);
    engine::Canvas::LayoutAndDraw(nullptr);
    engine::UiInput::Process();
    Step();
    EXPECT_TRUE(engine::UiInput::TookPress()) << "the popup's dim took the press";
    EXPECT_FALSE(GameManager::Instance()->dragging);
}

// The window size is set before each opening and the scale is read straight after it. 540 / 1260
// is about 0.429 and gets kLongScreenScale, while 540 / 960 = 0.5625 keeps the panel at 1.
TEST_F(PopupFixture, EveryPopupPanelIsSmallerOnALongScreen) {
    engine::Screen::SetFallbackSize(540, 1260);  // 0.429
    TestPopup* popup = Open(kAnimated);
    EXPECT_FLOAT_EQ(popup->rootObj->transform().localScale.x, Popup::kLongScreenScale);
    manager->DisableAllPopup();
    engine::Screen::SetFallbackSize(540, 960);
    Korvel::Core::Popup* notice = manager->GetPopup(PopupID::PopupNotice);
    manager->OpenPopup<Popup>(PopupID::PopupNotice);
    EXPECT_FLOAT_EQ(notice->rootObj->transform().localScale.x, 1);
}

// Loading a scene takes popups down without going through a close. No close event is sent, yet the
// listeners of that showing are dropped just as after an ordinary hide.
TEST_F(PopupFixture, ASceneStartHidesWhatTheLastSceneLeftOpen) {
    std::vector<PopupID> closed;
    Korvel::Core::PopupManager::OnCloseDoneEvent.Add([&](PopupID id) { closed.push_back(id); });
    TestPopup* popup = Open(kAnimated);
    int opens = 0;
    popup->onOpen.Add([&] { ++opens; });
    LoadBattle();
    EXPECT_FALSE(popup->shown());
    EXPECT_TRUE(closed.empty()) << "hidden without close events";
    EXPECT_EQ(popup->onOpen.Count(), 0u);
    EXPECT_EQ(Board(), GameState::Prepare);
    // Close on a popup that is already hidden. The wait is longer than a close animation, so an
    // end event sent late would still land in the list.
    popup->Close();
    Run(0.6f);
    EXPECT_TRUE(closed.empty()) << "a hidden popup has no showing to close";
    EXPECT_FALSE(popup->isClosing);
}

// Goes through the calls that open a popup by id or by text. The casts also check that each
// template builds the class expected for its id.
TEST_F(PopupFixture, TheDoorsOpenPopupsNoticesAndComingSoonPanels) {
    PopupDoor::Notice("RETRY", "Video Ads not available");
    auto* notice = dynamic_cast<PopupNotice*>(manager->GetPopup(PopupID::PopupNotice));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->shown());
    EXPECT_EQ(notice->txtTitle->text, "RETRY");
    EXPECT_EQ(notice->txtContent->text, "Video Ads not available");

    PopupDoor::Open(PopupID::PopupShop);
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupShop) << "the shop is a popup of its own";
    manager->DisableAllPopup();
    manager->OpenPopup<PopupComingSoon>(PopupID::PopupComingSoon,
                                        [](PopupComingSoon& soon) { soon.SetData(PopupID::PopupCheat); });
    auto* soon = dynamic_cast<PopupComingSoon*>(manager->GetPopup(PopupID::PopupComingSoon));
    ASSERT_NE(soon, nullptr) << "a screen this build has no popup for says it is coming";
    EXPECT_TRUE(soon->shown());
    EXPECT_EQ(soon->txtTitle->text, "DEVELOPER");

    engine::test::LogCapture log;
    // This id has no template. The request leaves one log line and changes nothing on screen, so
    // the panel opened before it stays on top.
    PopupDoor::Open(PopupID::PopupRateGame);
    EXPECT_EQ(log.Count("No popup template for PopupRateGame"), 1);
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupComingSoon);
}

// Each request is a struct of its own type, and its fields must reach the matching popup before it
// shows. The second half swaps in a wrong template to check that the mismatch is logged.
TEST_F(PopupFixture, EachRequestFillsItsOwnPopupBeforeItShows) {
    engine::test::LogCapture log;
    PopupDoor::Open(SpinRequest{.isWin = false, .reward = 777});
    auto* spin = dynamic_cast<PopupSpin*>(manager->GetPopup(PopupID::PopupSpin));
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->shown());
    EXPECT_EQ(spin->reward, 777);
    EXPECT_FALSE(spin->isWin);
    EXPECT_EQ(spin->txtEarn->text, "Claim +777");
    manager->DisableAllPopup();

    PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Xa_3});
    auto* hero = dynamic_cast<PopupNewCharacter*>(manager->GetPopup(PopupID::PopupNewCharacter));
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->heroData, nullptr);
    EXPECT_EQ(hero->heroData->id, ItemID::Danh_Xa_3);
    manager->DisableAllPopup();

    // A second showing of the pack shows its own unit, not the first one's.
    for (const ItemID unit : {ItemID::Danh_Gan_4, ItemID::Danh_Xa_6}) {
        // The popup is compared by pointer with this same record, so it has to refer to the
        // manager's data and not to a copy of it.
        const CharacterData* data = CharacterDataManager::Instance().Get(unit);
        PopupDoor::Open(InAppBuyUnitRequest{.unit = data});
        auto* pack = dynamic_cast<PopupInAppBuyUnit*>(manager->GetPopup(PopupID::PopupInAppBuyUnit));
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->heroData, data);
        EXPECT_EQ(pack->atkTxt->text, NumberUtils::ToKMB(data->baseAtk));
        manager->DisableAllPopup();
        EXPECT_EQ(pack->heroData, nullptr) << "hidden, the pack forgets its unit";
    }
    EXPECT_EQ(log.Count("is not the popup its opener fills"), 0);

    // A template that builds another class than its request fills says so instead of showing
    // stale content in silence.
    auto spinTemplate = std::find_if(manager->templates.begin(), manager->templates.end(),
                                     [](const PopupTemplate& t) { return t.popupID == PopupID::PopupSpin; });
    // Erasing at end() is undefined behaviour, so the search must have found the template before
    // the next line runs.
    ASSERT_NE(spinTemplate, manager->templates.end());
    manager->templates.erase(spinTemplate);
    manager->templates.push_back(
        {PopupID::PopupSpin, {"Plain", [](engine::GameObject& root) { root.AddComponent<TestPopup>(); }}});
    // The existing spin popup would otherwise be used again. Destroying it and emptying the list
    // forces the next request to build from the new template. The spin pointer must not be used
    // after this.
    engine::GameObject::Destroy(&spin->gameObject());
    manager->popups.clear();
    Step();
    PopupDoor::Open(SpinRequest{.isWin = true, .reward = 5});
    EXPECT_EQ(log.Count("Popup template PopupSpin is not the popup its opener fills"), 1);
}

// A long session opens the same few popups thousands of times: the list keeps one entry per popup
// that is hidden, and a popup reopened while it shows is still counted twice until it hides.
TEST_F(PopupFixture, OpeningAndClosingOverALongSessionKeepsTheListShort) {
    // The list keeps entries of hidden popups, so its resting length is not zero. The length after
    // the first round serves as the measure, and the 199 rounds after it must add nothing.
    size_t afterFirst = 0;
    for (int i = 0; i < 200; ++i) {
        Open(kPlain)->Close();
        Open(kAnimated);
        Open(kPlain);
        Open(kAnimated);  // shown below the plain one: opened again, listed twice
        EXPECT_EQ(manager->OpeningCount(), 3);
        // One close is enough for a popup listed twice: once it hides, both of its entries stop
        // counting and hasPopup turns false.
        Get(kAnimated)->Close();
        Get(kPlain)->Close();
        Run(1);  // the animated popup hides
        ASSERT_FALSE(manager->hasPopup());
        if (i == 0) afterFirst = manager->popups.size();
    }
    EXPECT_EQ(manager->popups.size(), afterFirst);
    Open(kAnimated);
    EXPECT_EQ(manager->GetOpeningPopups().size(), 1u) << "the hidden entries of a popup count for nothing";
    EXPECT_EQ(manager->showingPopup(), kAnimated);
}
