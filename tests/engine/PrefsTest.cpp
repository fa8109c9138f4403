#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <climits>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "support/PlatformTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Files beside the prefs file whose name says they were moved aside.
std::vector<fs::path> MovedAside(const TempFolder& folder) {
    std::vector<fs::path> found;
    for (const auto& name : folder.List())
        if (name.rfind("Prefs.corrupt-", 0) == 0) found.push_back(folder / name);
    return found;
}

TEST(Prefs, AnyKeySurvivesTheFile) {
    const std::string keys[] = {
        "BossLevel12",
        "Level Show Popup4",
        "",
        "a=b",
        "key = value\n",
        "line\nbreak",
        "\r\n\t",
        "end 3",
        "12:fake 5\n",
        "-",
        std::string("zero\0byte", 9),
        "\xc3\xbc"
        "n\xc3\xaf"
        "c\xc3\xb8"
        "d\xc3\xa9 \xe9\xbe\x8d \xf0\x9f\x90\x89",
        std::string(5000, 'k'),
    };
    TempFolder folder;
    const auto file = folder / "Prefs";
    {
        Prefs prefs(file);
        int value = INT_MIN;
        for (const auto& key : keys) ASSERT_TRUE(prefs.SetInt(key, value++));
    }
    Prefs reopened(file);
    EXPECT_EQ(reopened.Size(), std::size(keys));
    int value = INT_MIN;
    for (const auto& key : keys) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetInt(key, 42), value++) << key;
    }
    EXPECT_TRUE(MovedAside(folder).empty());
}

TEST(Prefs, EveryChangeIsOnDiskAtOnce) {
    TempFolder folder;
    const auto file = folder / "Prefs";
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("BossLevel4"), 0);
    EXPECT_EQ(prefs.GetInt("BossLevel4", -1), -1);
    EXPECT_FALSE(prefs.HasKey("BossLevel4"));
    EXPECT_FALSE(fs::exists(file)) << "opening writes nothing";

    // Each step is checked through a second store reading the file, as the next run would.
    const auto onDisk = [&] { return Prefs(file); };
    prefs.SetInt("BossLevel4", 1);
    prefs.SetInt("BossLevel9", 1);
    prefs.SetInt("Level Show Popup4", 1);
    EXPECT_EQ(onDisk().GetInt("BossLevel4"), 1);
    prefs.SetInt("BossLevel4", INT_MAX);
    EXPECT_EQ(onDisk().GetInt("BossLevel4"), INT_MAX);
    prefs.SetInt("BossLevel4", 0);
    EXPECT_TRUE(onDisk().HasKey("BossLevel4")) << "0 is a value, not an absence";
    EXPECT_TRUE(prefs.DeleteKey("BossLevel9"));
    EXPECT_FALSE(onDisk().HasKey("BossLevel9"));
    EXPECT_TRUE(onDisk().HasKey("Level Show Popup4"));
    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_EQ(onDisk().Size(), 0u);
    EXPECT_TRUE(MovedAside(folder).empty());
}

TEST(Prefs, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string good = Prefs::Encode({{"BossLevel4", 1}, {"Level Show Popup4", 1}});
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", good.substr(0, good.size() - 3)},
        {"cut at a line end", good.substr(0, good.find("end "))},
        {"foreign bytes", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01", 10)},
        {"another format", "BossLevel4=1\n"},
        {"key length past the end", "MergeLegionPrefs 1\n999999:BossLevel4 1\nend 1\n"},
        {"huge key length", "MergeLegionPrefs 1\n99999999999999999999999:x 1\nend 1\n"},
        {"value out of range", "MergeLegionPrefs 1\n10:BossLevel4 2147483648\nend 1\n"},
        {"value not a number", "MergeLegionPrefs 1\n10:BossLevel4 one\nend 1\n"},
        {"negative length", "MergeLegionPrefs 1\n-1:x 1\nend 1\n"},
        {"a key twice", "MergeLegionPrefs 1\n1:a 1\n1:a 2\nend 2\n"},
        {"wrong count", "MergeLegionPrefs 1\n1:a 1\nend 2\n"},
        {"bytes after the end", good + "1:a 1\n"},
        {"newer version", "MergeLegionPrefs 2\nend 0\n"},
    };
    for (const auto& [name, bytes] : cases) {
        TempFolder folder;
        const auto file = folder / "Prefs";
        WriteFile(file, bytes);
        LogCapture log;
        Prefs prefs(file);
        EXPECT_EQ(prefs.Size(), 0u) << name;
        const auto aside = MovedAside(folder);
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(ReadFile(aside[0]), bytes) << name << ": the damaged bytes are kept for a look";
        EXPECT_EQ(log.Count(aside[0].string()), 1) << name << ": the log names the new file";
        EXPECT_FALSE(fs::exists(file)) << name;

        ASSERT_TRUE(prefs.SetInt("BossLevel4", 1)) << name;
        EXPECT_EQ(Prefs(file).GetInt("BossLevel4"), 1) << name;
    }
}

TEST(Prefs, WhatACutShortSaveLeftIsRemovedOnLoad) {
    TempFolder folder;
    const auto file = folder / "Prefs";
    Prefs(file).SetInt("BossLevel4", 1);
    WriteFile(folder / ".Prefs.tmp-x1Y2z3", "half a save");
    EXPECT_EQ(Prefs(file).GetInt("BossLevel4"), 1);
    EXPECT_FALSE(fs::exists(folder / ".Prefs.tmp-x1Y2z3"));
}

TEST(Prefs, NoProperPrefixOfAFileDecodes) {
    // An interrupted copy or a truncating tool must never pass for a smaller set of preferences.
    const std::string file =
        Prefs::Encode({{"", 0}, {"BossLevel12", -7}, {"Level Show Popup4", 1}, {"x\ny", 3}});
    ASSERT_TRUE(Prefs::Decode(file));
    for (size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(Prefs::Decode(std::string_view(file).substr(0, length))) << length;
}

TEST(Prefs, FailedSaveKeepsTheValueAndSaysSo) {
    TempFolder folder;
    WriteFile(folder / "NotAFolder", "");
    const auto file = folder / "NotAFolder" / "Prefs";
    LogCapture log;
    Prefs prefs(file);
    EXPECT_FALSE(prefs.SetInt("BossLevel4", 1));
    EXPECT_EQ(prefs.GetInt("BossLevel4"), 1);
    EXPECT_EQ(log.Count(file.string()), 1);
}

TEST(Prefs, UnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    TempFolder folder;
    const auto file = folder / "Prefs";
    const std::string bytes = Prefs::Encode({{"BossLevel4", 1}});
    WriteFile(file, bytes);
    chmod(file.c_str(), 0);
    chmod(folder.Path().c_str(), 0555);
    const auto outcome = test::RunInChild([&]() -> std::string {
        if (auto dropped = test::DropPrivileges(); !dropped.empty()) return dropped;
        LogCapture log;
        Prefs prefs(file);
        if (prefs.SetInt("BossLevel9", 1)) return "the save claimed success";
        if (prefs.GetInt("BossLevel9") != 1) return "the value was not kept in memory";
        if (log.Count(file.string()) == 0) return "nothing was logged";
        return "";
    });
    chmod(folder.Path().c_str(), 0755);
    chmod(file.c_str(), 0644);
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(ReadFile(file), bytes);
}

TEST(Prefs, MainStoreLivesInThePersistentDataFolder) {
    TempFolder folder;
    PersistentData::SetFolder(folder / "data");
    Prefs::ResetMain();
    Prefs::Main().SetInt("BossLevel12", 1);
    EXPECT_EQ(Prefs::Main().File(), folder / "data" / "Prefs");
    Prefs::ResetMain();
    EXPECT_EQ(Prefs::Main().GetInt("BossLevel12"), 1) << "read back from the file";
    Prefs::ResetMain();
    PersistentData::Reset();
}

}  // namespace
}  // namespace engine
