#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <regex>

namespace {
struct WindowSize {
    int width, height;
};
}  // namespace

std::string CommandLine::Usage() {
    return "usage: merge-legion [--headless | --no-render] [--seed N] [--frames N | --seconds S]\n"
           "                    [--screenshot FILE] [--input-script FILE] [--data-dir DIR]\n"
           "                    [--window WxH] [--theme normal|noel] [--assets DIR]\n"
           "                    [--ads success|fail]\n";
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, CommandLine& out) {
    CLI::App app{"Merge Legion", "merge-legion"};
    bool headless = false, noRender = false;
    std::string window, theme = "normal", ads = "success";
    uint64_t seed = 0;
    int64_t frames = 0;
    double seconds = 0;
    auto* headlessFlag = app.add_flag("--headless", headless, "software rendering without a display");
    auto* noRenderFlag = app.add_flag("--no-render", noRender, "no drawing at all");
    headlessFlag->excludes(noRenderFlag);
    auto* seedOption = app.add_option("--seed", seed, "seed of every random draw");
    auto* framesOption = app.add_option("--frames", frames, "frames to run")->check(CLI::PositiveNumber);
    auto* secondsOption = app.add_option("--seconds", seconds, "seconds to run")->check(CLI::PositiveNumber);
    framesOption->excludes(secondsOption);
    app.add_option("--screenshot", out.screenshot, "PNG of the last frame");
    app.add_option("--input-script", out.inputScript, "pointer input to replay")->check(CLI::ExistingFile);
    app.add_option("--data-dir", out.dataDir, "folder of the player's saved files");
    app.add_option("--window", window, "window size, e.g. 540x960");
    app.add_option("--theme", theme, "normal or noel")->check(CLI::IsMember({"normal", "noel"}));
    app.add_option("--assets", out.assets, "content folder");
    app.add_option("--ads", ads, "rewarded videos succeed or fail")
        ->check(CLI::IsMember({"success", "fail"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << Usage();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "merge-legion: " << e.what() << "\n" << Usage();
        return 2;
    }
    if (!window.empty()) {
        std::smatch m;
        static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(window, m, size) || std::stoi(m[1]) < 100 || std::stoi(m[2]) < 100 ||
            std::stoi(m[1]) > 8192 || std::stoi(m[2]) > 8192) {
            std::cerr << "merge-legion: --window: expected WIDTHxHEIGHT between 100 and 8192, got '" << window
                      << "'\n"
                      << Usage();
            return 2;
        }
        out.width = std::stoi(m[1]);
        out.height = std::stoi(m[2]);
    }
    out.mode = headless   ? engine::AppOptions::Mode::Headless
               : noRender ? engine::AppOptions::Mode::NoRender
                          : engine::AppOptions::Mode::Window;
    if (*seedOption) out.seed = seed;
    if (*framesOption) out.frames = frames;
    if (*secondsOption) out.seconds = seconds;
    out.adsSucceed = ads == "success";
    out.theme = theme == "noel" ? Korvel::Core::Theme::Noel : Korvel::Core::Theme::Normal;
    return std::nullopt;
}
