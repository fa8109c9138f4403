#pragma once
// The program: reads the command line, finds the content and the save folder, opens the app in
// the asked mode, registers the scenes and runs from the splash scene.
#include <functional>
#include <string_view>

#include "app/CommandLine.h"

class Game {
public:
    // The game's own folder under the data home, where its stored files live.
    static constexpr std::string_view kDataFolderName = "merge-legion";
    // In the data folder: the launch's first frame of pictures (engine::Textures::KeepFirstFrame).
    static constexpr std::string_view kFirstFrameFile = "first-frame.rasters";
    // The game's icon, for its window (the package installs the same picture for the desktop).
    static constexpr const char* kIconSvg = "art/app/merge-legion.svg";

    static int Main(int argc, const char* const* argv);
    // Runs with parsed options; `each` (tests, measurements) is called after every frame.
    static int Run(const CommandLine& options, const char* programPath,
                   const std::function<bool()>& each = {});
    static void RegisterScenes();
};
