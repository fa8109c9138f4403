#pragma once
// The options of an in-process headless run of the whole game on seed 2, driven by an input script:
// its profile in `dir`/data, the script `dir`/`script`, ended after `seconds` of game time. The
// caller runs it with Game::Run and watches it frame by frame. No tutorial runs unless the caller
// sets noTutorial back.
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "profile/User.h"
#include "services/AdShowcaseScreen.h"
#include "services/AdsManager.h"

inline CommandLine ScriptedRun(const std::filesystem::path& dir, const std::string& script, double seconds) {
    CommandLine options;
    options.mode = engine::AppOptions::Mode::Headless;
    options.seed = 2;
    options.dataDir = dir / "data";
    options.inputScript = dir / script;
    options.seconds = seconds;
    options.noTutorial = true;  // a new profile plays without the tutorial unless a test asks for it
    engine::Log::SetQuiet(true);
    User::Instance().ResetForTests();
    return options;
}

// The player's press on a full-screen ad's close button, once it shows (the video has run its
// length); answers whether there was one to press.
inline bool PressAdClose() {
    MyGame::AdsManager* ads = MyGame::AdsManager::HasInstance() ? MyGame::AdsManager::Instance() : nullptr;
    MyGame::AdShowcaseScreen* screen = ads && ads->network() ? ads->network()->screen() : nullptr;
    if (!screen || !screen->shown() || !screen->closeOffered()) return false;
    screen->closeButton()->GetComponent<engine::Button>()->Click();
    return true;
}
