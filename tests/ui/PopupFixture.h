#pragma once
// A popup manager on a fresh profile in a scratch folder, with the game's own templates and plain
// test popups (animated like every game popup, pausing, or without an animator), stepped frame by
// frame at 60 frames a second. LoadBattle brings the battle scene up under it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PopupDoor.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "support/BattleFixture.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"
#include "ui/PopupTemplates.h"

// Counts what the framework does to it.
class TestPopup : public Korvel::Core::Popup {
public:
    int shows = 0, showDones = 0, closes = 0;
    void OnShow() override {
        Popup::OnShow();
        ++shows;
    }
    void OnShowDone() override { ++showDones; }
    void Close() override {
        ++closes;
        Popup::Close();
    }
};

struct PopupFixture : BattleFixture {
    // Ids the tests borrow for their plain popups.
    static constexpr PopupID kAnimated = PopupID::PopupDailyGift;
    static constexpr PopupID kPlain = PopupID::PopupDailyMission;
    static constexpr PopupID kPausing = PopupID::PopupPause;

    Korvel::Core::PopupManager* manager = nullptr;
    std::vector<int> popupChanges;

    void SetUp() override {
        BattleFixture::SetUp();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        std::vector<PopupTemplate> templates = PopupTemplates::All();
        templates.push_back(
            {kAnimated, {"Animated", [](engine::GameObject& root) { Animated(root, false); }}});
        templates.push_back({kPausing, {"Pausing", [](engine::GameObject& root) { Animated(root, true); }}});
        templates.push_back(
            {kPlain, {"Plain", [](engine::GameObject& root) { root.AddComponent<TestPopup>(); }}});
        manager = &Korvel::Core::PopupManager::Create(std::move(templates), PopupTemplates::PreInstants());
        Step();  // the manager starts
    }
    void TearDown() override {
        BattleFixture::TearDown();
        engine::Screen::SetFallbackSize(540, 960);
    }
    static void Animated(engine::GameObject& root, bool pause) {
        auto& popup = root.AddComponent<TestPopup>();
        popup.isPause = pause;
        PopupFrame::Build(root, popup, {400, 300}, "TEST");
    }

    // The battle scene at level 0, its first frame run (the popups it finds open are hidden).
    void LoadBattle() { Load(0); }
    // A frame in which the back key went down.
    static void Back() {
        engine::Input::BeginFrame();
        engine::Input::Back();
        engine::Frame::Step(1 / 60.f);
        engine::Input::BeginFrame();
    }
    // A finger's tap on the middle of what the frame drew: down in one frame, up in the next, as the
    // game loop feeds them (interface first, then the frame's updates).
    static void Tap(engine::Vec2 at) {
        for (const bool down : {true, false}) {
            engine::Canvas::LayoutAndDraw(nullptr);
            engine::Input::BeginFrame();
            down ? engine::Input::PointerDown(at) : engine::Input::PointerUp(at);
            engine::UiInput::Process();
            Step();
        }
        engine::Input::BeginFrame();
    }
    static void Tap(const engine::Button& button) {
        engine::Canvas::LayoutAndDraw(nullptr);
        Tap(button.gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
    }
    TestPopup* Open(PopupID id, float delay = 0) {
        manager->OpenPopup<TestPopup>(id, {}, delay);
        return Get(id);
    }
    TestPopup* Get(PopupID id) const {
        auto* popup = manager->GetPopup(id);
        return popup ? dynamic_cast<TestPopup*>(popup) : nullptr;
    }
    static GameState Board() { return GameManager::Instance()->state(); }
};
