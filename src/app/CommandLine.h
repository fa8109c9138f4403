#pragma once
// The program's command line:
//   merge-legion [--headless | --no-render] [--seed N] [--frames N | --seconds S]
//                [--screenshot FILE] [--input-script FILE] [--record FILE] [--data-dir DIR]
//                [--window WxH] [--theme normal|noel] [--assets DIR] [--ads success|fail]
//                [--print-layout] [--lang en|zh-Hans] [--collector URL] [--remote-config URL]
//                [--no-tutorial] [--console]
//   merge-legion --version
// An unknown option or a bad value (a number that is not one, out of its range, or with anything
// after it; an empty file or folder name) is a usage error (exit 2) naming the option.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/SceneState.h"
#include "engine/app/App.h"

struct CommandLine {
    engine::AppOptions::Mode mode = engine::AppOptions::Mode::Window;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::filesystem::path screenshot;
    std::filesystem::path inputScript;
    std::filesystem::path record;
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    int width = 540, height = 960;
    // --window was given: the window opens at that size rather than where the player left it.
    bool windowGiven = false;
    Korvel::Core::Theme theme = Korvel::Core::Theme::Normal;
    // What a rewarded video answers while no ad network is connected.
    bool adsSucceed = true;
    // Log where the battle screen's buttons and slots are drawn (LayoutReport) whenever that changes.
    bool printLayout = false;
    // The language to speak this run (Language::kAll); empty: the saved choice, else the locale.
    std::string language;
    // Where analytics batches and the remote configuration come from (empty: the data folder's
    // services settings decide).
    std::string collector;
    std::string remoteConfig;
    // No tutorial script runs (runs and tests that play a new profile for something else).
    bool noTutorial = false;
    // The debug console shown from the first frame, and drawn into headless frames too (a developer
    // build's; F1 shows and hides it in the window).
    bool console = false;

    // Parses argv; on --help, --version or a usage error returns the exit code to leave with (having printed
    // the usage), otherwise nothing.
    static std::optional<int> Parse(int argc, const char* const* argv, CommandLine& out);
    static std::string Usage();
};
