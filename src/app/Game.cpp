#include "app/Game.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/Session.h"
#include "app/SplashScene.h"
#include "battle/GameScene.h"
#include "battle/LayoutReport.h"
#include "core/Language.h"
#include "core/PhysicsLayers.h"
#include "core/SoundManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/Textures.h"
#include "engine/ui/Strings.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "services/AnalyticsStore.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemote.h"
#include "services/RemoteSwitches.h"
#include "services/ServiceSettings.h"
#include "ui/DebugOptions.h"
#include "ui/TutorialManager.h"

namespace {
// What a bug report needs besides the recording itself: the command line that replays it.
std::string RecordHeader(const CommandLine& options, uint64_t seed) {
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    return "Merge Legion input, recorded with --record.\n"
           "Replay: merge-legion --headless --window " +
           size + " --seed " + std::to_string(seed) +
           (options.theme == Korvel::Core::Theme::Noel ? " --theme noel" : "") +
           " --input-script THIS_FILE\n"
           "starting from the saved progress the session started from.";
}
}  // namespace

void Game::RegisterScenes() {
    PhysicsLayers::Register();
    engine::SceneManager::Register("SplashScene", SplashScene::Build);
    engine::SceneManager::Register("GameScene", GameScene::Build);
}

int Game::Main(int argc, const char* const* argv) {
    CommandLine options;
    if (auto exit = CommandLine::Parse(argc, argv, options)) return *exit;
    return Run(options, argc > 0 ? argv[0] : "merge-legion");
}

int Game::Run(const CommandLine& options, const char* programPath, const std::function<bool()>& each) {
    namespace fs = std::filesystem;
    const fs::path assets =
        options.assets.empty() ? engine::Assets::FindDefaultRoot(programPath) : options.assets;
    std::error_code ec;
    if (assets.empty() || !fs::is_directory(assets / "data", ec)) {
        // Name where it was looked for, so a broken installation says which folder is missing.
        const fs::path bin = engine::Assets::ProgramFolder(programPath);
        std::cerr << "merge-legion: content folder not found: "
                  << (assets.empty() ? (bin / "assets").string() + " or " +
                                           (bin / ".." / "share" / "merge-legion").lexically_normal().string()
                                     : assets.string())
                  << " (give it with --assets DIR)\n";
        return 1;
    }
    engine::Assets::SetRoot(assets);

    engine::PersistentData::SetFolderName(kDataFolderName);
    if (!options.dataDir.empty()) engine::PersistentData::SetFolder(options.dataDir);
    // A folder the game cannot write to (read-only storage) still lets the player play: every save
    // fails with its own logged error and the scenes show that progress is not being saved.
    if (const std::string error = engine::PersistentData::Prepare(); !error.empty())
        std::cerr << "merge-legion: " << error << "; playing on without saving\n";
    // The splash's pictures, rasterised once and kept beside the progress: the next launch draws its
    // first frame without loading the SVG rasteriser.
    engine::Textures::KeepFirstFrame({});
    if (options.mode != engine::AppOptions::Mode::NoRender) {
        try {
            engine::Textures::KeepFirstFrame(engine::PersistentData::PathOf(kFirstFrameFile));
        } catch (const std::exception&) {
            // No data folder: the splash is rasterised at every launch.
        }
    }

    // Before the first label: the splash screen already speaks the player's language. A string
    // table that cannot be read is logged and the game plays on in the fallback language (or, that
    // one broken too, showing the keys).
    engine::Strings::Reset();
    try {
        Language::Start(options.language);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }

    const uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Session::Reset(seed);  // every run starts as a new process would, whatever ran before it
    TutorialManager::SetSkipTut(options.noTutorial);
#if ML_DEVELOPER
    DebugOptions::Register(engine::DebugConsole::Main());
#endif

    // Headless and no-render runs play into a silent device rather than the machine's speakers.
    if (options.mode != engine::AppOptions::Mode::Window) setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::AppOptions appOptions;
    appOptions.mode = options.mode;
    appOptions.width = options.width;
    appOptions.height = options.height;
    appOptions.frames = options.frames;
    appOptions.seconds = options.seconds;
    appOptions.screenshot = options.screenshot;
    appOptions.record = options.record;
    appOptions.recordHeader = RecordHeader(options, seed);
    appOptions.iconSvg = kIconSvg;
    appOptions.console = options.console;
    if (options.mode == engine::AppOptions::Mode::Window) {
        try {
            appOptions.placementFile = engine::PersistentData::PathOf(engine::WindowPlacement::kFileName);
        } catch (const std::exception&) {
            // No data folder at all: the window opens at its default size and is not remembered.
        }
        // A size asked for, or a recording (whose header names the size it was made at), wins.
        appOptions.restorePlacement = !options.windowGiven && options.record.empty();
    }
    if (!options.inputScript.empty()) {
        try {
            appOptions.inputScript = engine::InputScript::Load(options.inputScript);
        } catch (const std::exception& e) {
            std::cerr << "merge-legion: " << e.what() << "\n";
            return 1;
        }
    }

    // Analytics and the remote configuration: the data folder's settings, the command line first.
    std::unique_ptr<MyGame::AnalyticsStore> analytics;
    FirebaseRemote& remote = FirebaseRemote::Main();
    remote.Reset();
    try {
        const fs::path folder = engine::PersistentData::Folder();
        if (folder.empty()) throw std::runtime_error("no data folder");
        ServiceSettings settings = ServiceSettings::Load(folder);
        if (!options.collector.empty()) settings.collectorUrl = options.collector;
        if (!options.remoteConfig.empty()) settings.remoteConfigUrl = options.remoteConfig;
        MyGame::AnalyticsStore::Options store;
        store.folder = folder;
        store.collectorUrl = settings.collectorUrl;
        analytics = std::make_unique<MyGame::AnalyticsStore>(store);
        remote.address = settings.remoteConfigUrl;
        remote.LoadCache();
    } catch (const std::exception& e) {
        std::cerr << "merge-legion: analytics off: " << e.what() << "\n";
    }
    RemoteSwitches::Apply(remote);
    MyGame::FirebaseManager::store = analytics.get();
    // Whatever way the run ends, the last events reach the disk before the store goes.
    struct CloseAnalytics {
        std::unique_ptr<MyGame::AnalyticsStore>& store;
        ~CloseAnalytics() {
            MyGame::FirebaseManager::store = nullptr;
            if (store) store->Close();
        }
    } closeAnalytics{analytics};

    engine::App app;
    std::string error;
    if (!app.Open(appOptions, error)) {
        std::cerr << "merge-legion: " << error << "\n";
        return 1;
    }
    SoundManager sound;
    RegisterScenes();
    SplashScene::editorTheme = options.theme;
    MyGame::AdsManager::localVideo =
        options.adsSucceed ? MyGame::AdsManager::LocalVideo::Success : MyGame::AdsManager::LocalVideo::Fail;
    engine::SceneManager::LoadSceneNow("SplashScene");
    LayoutReport layout;
    while (app.StepFrame()) {
        if (options.printLayout) layout.AfterFrame();
        if (each && !each()) break;
    }
    // A flight still in the air at quit has paid into memory only: its save must not be lost.
    User::Instance().Flush();
    return app.exitCode();
}
