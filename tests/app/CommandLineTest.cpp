#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/platform/AppVersion.h"

namespace {

struct Parsed {
    std::optional<int> exit;
    std::string errors;
    std::string output;
    CommandLine options;
};

// `line` split at spaces; '' stands for an empty argument.
Parsed ParseLine(const std::string& line) {
    std::vector<std::string> words{"merge-legion"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    Parsed parsed;
    std::ostringstream errors, help;
    std::streambuf* savedErrors = std::cerr.rdbuf(errors.rdbuf());
    std::streambuf* savedOut = std::cout.rdbuf(help.rdbuf());
    parsed.exit = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), parsed.options);
    std::cerr.rdbuf(savedErrors);
    std::cout.rdbuf(savedOut);
    parsed.errors = errors.str();
    parsed.output = help.str();
    return parsed;
}

}  // namespace

TEST(CommandLine, EveryBadLineIsAUsageErrorNamingTheOption) {
    const std::pair<const char*, const char*> cases[] = {
        {"--seconds nan", "--seconds: expected seconds above 0"},  // would never end
        {"--seconds inf", "--seconds: expected seconds"},
        {"--seconds 1e400", "--seconds: expected seconds"},
        {"--seconds 0", "--seconds: expected seconds"},
        {"--seconds -3", "--seconds: expected seconds"},
        {"--seconds 2000000", "--seconds: expected seconds"},
        {"--seconds 5s", "got '5s'"},
        {"--frames 99999999999999", "--frames: expected a whole number from 1 to 100000000"},
        {"--frames 1e400", "--frames: expected a whole number"},
        {"--frames 2.5", "--frames: expected a whole number"},
        {"--frames 0", "--frames: expected a whole number"},
        {"--frames -5", "--frames: expected a whole number"},
        {"--frames 10 --seconds 2", "excludes"},
        {"--seed -1", "--seed: expected a whole number from 0"},  // used to wrap round silently
        {"--seed 18446744073709551616", "--seed: expected a whole number"},
        {"--seed 0x10", "--seed: expected a whole number"},
        {"--seed ''", "--seed: expected a whole number"},
        {"--data-dir ''", "--data-dir: expected a name, got an empty one"},  // was the home profile
        {"--assets ''", "--assets: expected a name"},
        {"--screenshot ''", "--screenshot: expected a name"},
        {"--record ''", "--record: expected a name"},
        {"--window ''", "--window: expected WIDTHxHEIGHT"},
        {"--window 12by34", "--window: expected WIDTHxHEIGHT"},
        {"--window 99x960", "--window: expected WIDTHxHEIGHT"},
        {"--window 540x9000", "--window: expected WIDTHxHEIGHT"},
        {"--theme summer", "--theme"},
        {"--ads maybe", "--ads"},
        {"--headless --no-render", "excludes"},
        {"--bogus", "--bogus"},
        {"--seconds", "--seconds"},
    };
    for (const auto& [line, says] : cases) {
        const Parsed parsed = ParseLine(line);
        EXPECT_EQ(parsed.exit, 2) << line;
        EXPECT_NE(parsed.errors.find(says), std::string::npos) << line << "\n" << parsed.errors;
        EXPECT_NE(parsed.errors.find("usage: merge-legion"), std::string::npos) << line;
        // A bound is written short: no 300-digit numbers.
        EXPECT_FALSE(std::regex_search(parsed.errors, std::regex(R"(\d{21})"))) << line << "\n"
                                                                                << parsed.errors;
        const std::string first = parsed.errors.substr(0, parsed.errors.find('\n'));
        EXPECT_LT(first.size(), 120u) << first;
    }
}

TEST(CommandLine, GoodLinesKeepTheirValues) {
    const Parsed bounds = ParseLine("--seed 18446744073709551615 --frames 100000000 --window 100x8192");
    ASSERT_EQ(bounds.exit, std::nullopt) << bounds.errors;
    EXPECT_EQ(bounds.options.seed, UINT64_MAX);
    EXPECT_EQ(bounds.options.frames, 100000000);
    EXPECT_EQ(bounds.options.width, 100);
    EXPECT_EQ(bounds.options.height, 8192);

    const Parsed run = ParseLine("--headless --seed 0 --seconds 9.5 --record /tmp/r.txt --theme noel");
    ASSERT_EQ(run.exit, std::nullopt) << run.errors;
    EXPECT_EQ(run.options.mode, engine::AppOptions::Mode::Headless);
    EXPECT_EQ(run.options.seed, 0u);
    EXPECT_EQ(run.options.seconds, 9.5);
    EXPECT_EQ(run.options.record, "/tmp/r.txt");
    EXPECT_EQ(run.options.theme, Korvel::Core::Theme::Noel);

    EXPECT_EQ(ParseLine("--seconds 1000000").options.seconds, 1e6);
    EXPECT_EQ(ParseLine("--help").exit, 0);
}

TEST(CommandLine, VersionPrintsTheBuildsVersionAndStartsNothing) {
    // The settings screen shows the same kAppVersion; both come from the one generated header.
    for (const char* line : {"--version", "--headless --version"}) {
        const Parsed parsed = ParseLine(line);
        EXPECT_EQ(parsed.exit, 0) << line;
        EXPECT_EQ(parsed.output, "merge-legion " + std::string(engine::kAppVersion) + "\n") << line;
        EXPECT_EQ(parsed.errors, "") << line;
    }
    EXPECT_TRUE(std::regex_match(std::string(engine::kAppVersion), std::regex(R"(\d+\.\d+\.\d+)")));
}
