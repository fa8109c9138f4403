#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <regex>

#include "core/Language.h"
#include "engine/platform/AppVersion.h"
#include "services/ServiceSettings.h"

namespace {

// Bounds that keep a typo from starting a run that never ends: about 19 days at 60 frames a
// second, and about 11.6 days.
constexpr int64_t kMostFrames = 100'000'000;
constexpr double kMostSeconds = 1'000'000;

// What the user typed, cut short: a line of usage must stay a line.
std::string Shown(const std::string& text) {
    constexpr size_t kMax = 32;
    return "'" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "'";
}

// The whole text as one number, nothing before or after it (no sign on an unsigned type).
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::string CommandLine::Usage() {
    return "usage: merge-legion [--headless | --no-render] [--seed N] [--frames N | --seconds S]\n"
           "                    [--screenshot FILE] [--input-script FILE] [--record FILE]\n"
           "                    [--data-dir DIR] [--window WxH] [--theme normal|noel] [--assets DIR]\n"
           "                    [--ads success|fail] [--print-layout] [--lang en|zh-Hans]\n"
           "                    [--collector URL] [--remote-config URL] [--no-tutorial] [--console]\n"
           "       merge-legion --version\n";
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, CommandLine& out) {
    CLI::App app{"Merge Legion", "merge-legion"};
    bool headless = false, noRender = false;
    std::string window, theme = "normal", ads = "success", seed, frames, seconds;
    auto* headlessFlag = app.add_flag("--headless", headless, "software rendering without a display");
    auto* noRenderFlag = app.add_flag("--no-render", noRender, "no drawing at all");
    headlessFlag->excludes(noRenderFlag);
    auto* seedOption = app.add_option("--seed", seed, "seed of every random draw");
    auto* framesOption = app.add_option("--frames", frames, "frames to run");
    auto* secondsOption = app.add_option("--seconds", seconds, "seconds to run");
    framesOption->excludes(secondsOption);
    const std::pair<CLI::Option*, const std::filesystem::path*> paths[] = {
        {app.add_option("--screenshot", out.screenshot, "PNG of the last frame"), &out.screenshot},
        {app.add_option("--input-script", out.inputScript, "pointer input to replay")
             ->check(CLI::ExistingFile),
         &out.inputScript},
        {app.add_option("--record", out.record, "write the session's input as a script"), &out.record},
        {app.add_option("--data-dir", out.dataDir, "folder of the player's saved files"), &out.dataDir},
        {app.add_option("--assets", out.assets, "content folder"), &out.assets},
    };
    auto* windowOption = app.add_option("--window", window, "window size, e.g. 540x960");
    app.add_option("--theme", theme, "normal or noel")->check(CLI::IsMember({"normal", "noel"}));
    app.add_option("--ads", ads, "rewarded videos succeed or fail")
        ->check(CLI::IsMember({"success", "fail"}));
    std::string language;
    auto* languageOption = app.add_option("--lang", language, "en or zh-Hans (this run only)");
    app.add_flag("--print-layout", out.printLayout, "log where the battle screen's buttons and slots are");
    auto* collectorOption = app.add_option("--collector", out.collector, "analytics collector address");
    auto* remoteOption = app.add_option("--remote-config", out.remoteConfig, "remote configuration address");
    app.add_flag("--no-tutorial", out.noTutorial, "no tutorial script runs, even on a new profile");
    app.add_flag("--console", out.console, "show the debug console from the start (developer builds; F1)");
    bool version = false;
    app.add_flag("--version", version, "print the game's version");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << Usage();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "merge-legion: " << e.what() << "\n" << Usage();
        return 2;
    }
    if (version) {
        std::cout << "merge-legion " << engine::kAppVersion << "\n";
        return 0;
    }
    const auto usageError = [](const std::string& option, const std::string& problem) {
        std::cerr << "merge-legion: " << option << ": " << problem << "\n" << Usage();
        return 2;
    };

    // An empty name would quietly mean "the default" (the home profile, the current folder).
    for (const auto& [option, path] : paths)
        if (*option && path->empty())
            return usageError(option->get_name(), "expected a name, got an empty one");
    for (auto [option, url] :
         {std::pair{collectorOption, &out.collector}, std::pair{remoteOption, &out.remoteConfig}})
        if (*option) {
            if (const std::string refusal = ServiceSettings::Check(option->get_name(), *url);
                !refusal.empty()) {
                std::cerr << "merge-legion: " << refusal << "\n" << Usage();
                return 2;
            }
        }
    if (*windowOption) {
        std::smatch m;
        static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(window, m, size) || std::stoi(m[1]) < 100 || std::stoi(m[2]) < 100 ||
            std::stoi(m[1]) > 8192 || std::stoi(m[2]) > 8192)
            return usageError("--window", "expected WIDTHxHEIGHT between 100 and 8192, got " + Shown(window));
        out.width = std::stoi(m[1]);
        out.height = std::stoi(m[2]);
        out.windowGiven = true;
    }
    if (*seedOption) {
        const auto value = ParseNumber<uint64_t>(seed);
        if (!value)
            return usageError("--seed", "expected a whole number from 0 to 2^64 - 1, got " + Shown(seed));
        out.seed = *value;
    }
    if (*framesOption) {
        const auto value = ParseNumber<int64_t>(frames);
        if (!value || *value < 1 || *value > kMostFrames)
            return usageError("--frames", "expected a whole number from 1 to " + std::to_string(kMostFrames) +
                                              ", got " + Shown(frames));
        out.frames = *value;
    }
    if (*secondsOption) {
        const auto value = ParseNumber<double>(seconds);
        // Written so that NaN fails too.
        if (!value || !(*value > 0 && *value <= kMostSeconds))
            return usageError("--seconds",
                              "expected seconds above 0 and at most 1000000, got " + Shown(seconds));
        out.seconds = *value;
    }
    if (*languageOption) {
        const std::string_view chosen = Language::Parse(language);
        if (chosen.empty()) return usageError("--lang", "expected en or zh-Hans, got " + Shown(language));
        out.language = std::string(chosen);
    }
    out.mode = headless   ? engine::AppOptions::Mode::Headless
               : noRender ? engine::AppOptions::Mode::NoRender
                          : engine::AppOptions::Mode::Window;
    out.adsSucceed = ads == "success";
    out.theme = theme == "noel" ? Korvel::Core::Theme::Noel : Korvel::Core::Theme::Normal;
    return std::nullopt;
}
