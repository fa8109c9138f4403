// Where the services talk to: the settings file and the addresses it and the command line may give.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "services/ServiceSettings.h"
#include "support/PlatformTestSupport.h"

TEST(ServiceSettings, OnlyHttpAddressesWithAHostAndNoCredentials) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8765/events", true},
        {"HTTPS://example.org/config.json", true},
        {"http://localhost", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"http:///events", false},
        {"http://user:secret@example.org/events", false},  // a secret in the clear
        {"http://example.org/a b", false},
        {"http://example.org/\nforged", false},
        {"example.org/events", false},
    };
    for (const auto& [url, ok] : cases) {
        const std::string refusal = ServiceSettings::Check("collector", url);
        EXPECT_EQ(refusal.empty(), ok) << url << ": " << refusal;
        EXPECT_EQ(refusal.find("secret"), std::string::npos) << "the refusal shows the password";
    }
}

TEST(ServiceSettings, TheFileGivesBothAddressesAndABadFieldIsNamedAndLeftOut) {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    EXPECT_TRUE(ServiceSettings::Load(folder.Path()).collectorUrl.empty()) << "no file: no settings";

    const struct {
        const char* file;
        const char* collector;
        const char* remote;
        const char* logged;
    } cases[] = {
        {R"({"collector":"http://127.0.0.1:1/e","remote_config":"https://h/c"})", "http://127.0.0.1:1/e",
         "https://h/c", ""},
        {R"({"collector":5,"remote_config":"https://h/c"})", "", "https://h/c",
         "\"collector\" is not a text"},
        {R"({"collector":"file:///x","remote_config":"https://h/c"})", "", "https://h/c",
         "collector: refused URL"},
        {R"(["http://a/"])", "", "", "is not a JSON object"},
        {"{", "", "", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        engine::Log::ClearCaptured();
        engine::test::WriteFile(folder / "services.json", c.file);
        const ServiceSettings settings = ServiceSettings::Load(folder.Path());
        EXPECT_EQ(settings.collectorUrl, c.collector) << c.file;
        EXPECT_EQ(settings.remoteConfigUrl, c.remote) << c.file;
        if (*c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1) << c.file;
            EXPECT_EQ(log.Count("services.json"), 1) << "the file is named: " << c.file;
        }
    }
}

TEST(ServiceSettings, TheCommandLineRefusesABadAddress) {
    const struct {
        std::vector<const char*> argv;
        std::optional<int> exit;
    } cases[] = {
        {{"merge-legion", "--collector", "http://127.0.0.1:8765/events"}, std::nullopt},
        {{"merge-legion", "--remote-config", "https://example.org/c.json"}, std::nullopt},
        {{"merge-legion", "--collector", "file:///etc/passwd"}, 2},
        {{"merge-legion", "--remote-config", ""}, 2},
    };
    for (const auto& c : cases) {
        CommandLine out;
        testing::internal::CaptureStderr();
        EXPECT_EQ(CommandLine::Parse(static_cast<int>(c.argv.size()), c.argv.data(), out), c.exit)
            << c.argv[2];
        testing::internal::GetCapturedStderr();
    }
}
