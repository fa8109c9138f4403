#include "engine/platform/PersistentData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "support/PlatformTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PersistentDataTest : public testing::Test {
protected:
    void SetUp() override { PersistentData::SetFolderName("some-game"); }
    void TearDown() override {
        PersistentData::Reset();
        PersistentData::SetFolderName("");
    }
};

TEST_F(PersistentDataTest, DefaultFolderFollowsXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "/srv/data", "/home/p", "/srv/data/some-game"},
        {"empty XDG_DATA_HOME", "", "/home/p", "/home/p/.local/share/some-game"},
        {"no XDG_DATA_HOME", std::nullopt, "/home/p", "/home/p/.local/share/some-game"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/p", "/home/p/.local/share/some-game"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PersistentData::DefaultFolder(), c.expected) << c.name;
    }
    PersistentData::SetFolderName("");
    ScopedEnv home("HOME", "/home/p");
    EXPECT_EQ(PersistentData::DefaultFolder(), fs::path()) << "no folder before the program names one";
    EXPECT_THROW(PersistentData::PathOf("UserDataPath"), std::runtime_error);
}

TEST_F(PersistentDataTest, ChosenFolderIsCreatedOnFirstUse) {
    TempFolder scratch;
    const auto chosen = scratch / "deep" / "data";
    PersistentData::SetFolder(chosen);
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_EQ(PersistentData::PathOf("UserDataPath"), chosen / "UserDataPath");
    EXPECT_TRUE(fs::is_directory(chosen));

    // --data-dir relative to where the game was started, even if the working folder changes later.
    const auto startedIn = fs::current_path();
    fs::current_path(scratch.Path());
    PersistentData::SetFolder("relative");
    fs::current_path(startedIn);
    EXPECT_EQ(PersistentData::Folder(), scratch / "relative");
    EXPECT_TRUE(fs::is_directory(scratch / "relative"));
}

TEST_F(PersistentDataTest, FolderThatCannotBeCreatedIsReportedByName) {
    TempFolder scratch;
    test::WriteFile(scratch / "file", "");
    const std::pair<const char*, fs::path> cases[] = {
        {"inside a file", scratch / "file" / "data"},
        {"is a file", scratch / "file"},
    };
    for (const auto& [name, folder] : cases) {
        PersistentData::SetFolder(folder);
        const auto error = PersistentData::Prepare();
        EXPECT_NE(error.find(folder.string()), std::string::npos) << name << ": " << error;
        LogCapture log;
        PersistentData::Folder();
        PersistentData::Folder();
        EXPECT_EQ(log.Count(folder.string()), 1) << name << ": logged once, not on every use";
    }
}

TEST_F(PersistentDataTest, OnlyPlainFileNames) {
    TempFolder scratch;
    PersistentData::SetFolder(scratch.Path());
    for (const char* name : {"../UserDataPath", "a/b", "/etc/passwd", "", ".", ".."})
        EXPECT_THROW(PersistentData::PathOf(name), std::invalid_argument) << name;
    EXPECT_THROW(PersistentData::PathOf(std::string_view("a\0b", 3)), std::invalid_argument);
    EXPECT_EQ(PersistentData::PathOf("TimeSchedulePath"), scratch / "TimeSchedulePath");
    EXPECT_EQ(PersistentData::PathOf("..hidden"), scratch / "..hidden");
}

TEST_F(PersistentDataTest, NoFolderAtAllRefusesToUseTheWorkingFolder) {
    // A user with no HOME, no XDG_DATA_HOME and no entry in the password database.
    const auto outcome = test::RunInChild([]() -> std::string {
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        if (geteuid() == 0 && setresuid(54321, 54321, 54321) != 0) return "skip: cannot change user";
        if (!PersistentData::DefaultFolder().empty()) return "skip: this user has a home folder";
        LogCapture log;
        try {
            PersistentData::PathOf("UserDataPath");
            return "a path was given";
        } catch (const std::runtime_error&) {
        }
        if (PersistentData::Prepare().find("--data-dir") == std::string::npos)
            return "the error gives no way out";
        return "";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "");
}

}  // namespace
}  // namespace engine
