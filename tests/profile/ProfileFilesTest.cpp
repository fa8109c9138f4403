// The profile file against damage and failing storage: a copy that cannot be decoded never costs the
// player's progress (the previous copy is used, the bad one is kept aside under a name that says
// so), and a save that fails neither stops the game nor touches the last good file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "ProfileFixture.h"
#include "engine/nrbf/Writer.h"

namespace fs = std::filesystem;
using engine::test::ReadFile;
using engine::test::RunInChild;
using engine::test::WriteFile;

namespace {
using ProfileFiles = ProfileFixture;

UserData WithGold(std::int32_t gold) {
    UserData d;
    d.Init();
    d.items[ItemID::Gold] = gold;
    return d;
}

std::string Encoded(const UserData& d) {
    const auto bytes = UserDataFormat::Encode(d);
    return {bytes.begin(), bytes.end()};
}

// What a damaged or foreign file may hold.
std::vector<std::pair<const char*, std::string>> BadContents() {
    const std::string good = Encoded(WithGold(700));
    engine::nrbf::Writer w;
    const auto shop = engine::nrbf::Writer::Class("ShopData", "Assembly-CSharp",
                                                  {{"count", engine::nrbf::TypeRef::Int32()}});
    const auto foreign = w.Finish(w.New(shop, {3}));
    return {{"cut short", good.substr(0, good.size() - 7)},
            {"empty", ""},
            {"another record", std::string(foreign.begin(), foreign.end())},
            {"not a stream", "{\"gold\": 700}"},
            {"a record type that does not exist", [&] {
                 std::string bad = good;
                 bad[17] = static_cast<char>(0x63);  // the first record after the header
                 return bad;
             }()}};
}

// The offset of the first byte in which the saves of `base` and of `changed` differ: where a value
// of `base` is stored.
std::size_t OffsetOf(const UserData& base, const UserData& changed) {
    const auto a = UserDataFormat::Encode(base), b = UserDataFormat::Encode(changed);
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
}

bool HasAsideCopy(const std::vector<std::string>& names, const std::string& prefix) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return n.rfind(prefix + ".corrupt-", 0) == 0; });
}
}  // namespace

TEST_F(ProfileFiles, EverySaveKeepsThePreviousCopy) {
    User& user = Started();
    user.Set(ItemID::Gold, 700);
    user.Set(ItemID::Gold, 800);
    const fs::path backup = folder / "UserDataPath.bak";
    EXPECT_EQ(Stored().items.at(ItemID::Gold), 800);
    EXPECT_EQ(Stored(backup).items.at(ItemID::Gold), 700);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"UserDataPath", "UserDataPath.bak"}))
        << "no temporary left";
}

TEST_F(ProfileFiles, ADamagedFileFallsBackToThePreviousCopy) {
    for (const auto& [name, bad] : BadContents()) {
        SCOPED_TRACE(name);
        StartOver();
        Store(WithGold(700), folder / "UserDataPath.bak");
        WriteFile(ProfileFile(), bad);

        User& user = Started();
        EXPECT_EQ(user[ItemID::Gold], 700) << "the previous copy, not a new profile";
        EXPECT_TRUE(user.LoadReport().fromBackup);
        ASSERT_EQ(user.LoadReport().movedAside.size(), 1u);
        const fs::path aside = user.LoadReport().movedAside[0];
        EXPECT_EQ(ReadFile(aside), bad) << "the bad copy is kept as it was";
        EXPECT_TRUE(log.Count(aside.string()) >= 1) << "the new name is logged";

        user.Set(ItemID::Gold, 750);
        const auto names = folder.List();
        EXPECT_TRUE(HasAsideCopy(names, "UserDataPath"));
        EXPECT_EQ(Stored().items.at(ItemID::Gold), 750);
        EXPECT_EQ(ReadFile(folder / "UserDataPath.bak"), Encoded(WithGold(700)))
            << "the bad copy never becomes the backup";
    }
}

// One flipped byte of a saved file, wherever it falls, is found on load: the previous copy is read
// and the damaged one kept aside. Unchecked, a slot at x = 65282 was played and saved back.
TEST_F(ProfileFiles, AFlippedByteIsFoundAndThePreviousCopyRead) {
    User& user = Started();
    user.Set(ItemID::Gold, 700);
    user.Set(ItemID::Gold, 800);
    const std::string good = StoredBytes();
    const UserData saved = user.userData();
    UserData movedUnit = saved;
    movedUnit.doiHinh.quanSlots[1].x = 3;
    UserData richer = saved;
    richer.items[ItemID::Gold] = 801;
    const std::size_t streamEnd = good.size() - ChecksumTrailer::kSize;
    const struct {
        const char* name;
        std::size_t at;
        char mask;
    } cases[] = {
        {"a formation slot's x (2 becomes 65282)", OffsetOf(saved, movedUnit) + 1, '\xFF'},
        {"the gold counter", OffsetOf(saved, richer), '\x01'},
        {"a record type", 17, '\x40'},
        {"the trailer's stream length", streamEnd + ChecksumTrailer::kMagic.size(), '\x01'},
        {"the trailer's checksum", good.size() - 1, '\x80'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        WriteFile(folder / "UserDataPath.bak", good);
        std::string damaged = good;
        damaged[c.at] = static_cast<char>(damaged[c.at] ^ c.mask);
        WriteFile(ProfileFile(), damaged);

        User& again = Started();
        EXPECT_EQ(again.userData(), saved) << "the previous copy, as it was saved";
        EXPECT_TRUE(again.LoadReport().fromBackup);
        EXPECT_TRUE(again.LoadReport().sealed);
        ASSERT_EQ(again.LoadReport().movedAside.size(), 1u);
        EXPECT_EQ(ReadFile(again.LoadReport().movedAside[0]), damaged);
    }
}

// Whatever follows a stream's end record has to be that stream's trailer, and its checksum is then
// checked; only a file with nothing after its end record is read unchecked (the runtime's, or an
// older build's). Taken as unsealed, a save whose trailer was cut or damaged gave a damaged gold
// value (4944 read as 999999) to the player.
TEST_F(ProfileFiles, WhatFollowsTheStreamMustBeItsTrailer) {
    User& user = Started();
    user.Set(ItemID::Gold, 4944);
    const std::string good = StoredBytes();
    const UserData saved = user.userData();
    const std::string stream = good.substr(0, good.size() - ChecksumTrailer::kSize);
    const std::string trailer = good.substr(stream.size());
    UserData richer = saved;
    richer.items[ItemID::Gold] = 999999;
    const std::string damaged = Encoded(richer);  // the same length: one value changed
    ASSERT_EQ(damaged.size(), stream.size());
    const std::string otherTrailer = [&] {
        user.Set(ItemID::Gold, 5);
        const std::string other = StoredBytes();
        return other.substr(other.size() - ChecksumTrailer::kSize);
    }();
    const std::string badMagic = "XL-CRC32" + trailer.substr(ChecksumTrailer::kMagic.size());

    const struct {
        const char* name;
        std::string file;
        bool read;  // false: damaged, the previous copy is read
        bool sealed;
        std::size_t staleBytes;
    } cases[] = {
        {"its trailer cut short", damaged + trailer.substr(0, 11), false, false, 0},
        {"its trailer cut to part of the magic", damaged + trailer.substr(0, 3), false, false, 0},
        {"its trailer followed by junk", damaged + trailer + "junk", false, false, 0},
        {"its trailer's magic damaged", damaged + badMagic, false, false, 0},
        {"another stream's trailer", damaged + otherTrailer, false, false, 0},
        {"junk instead of the trailer", damaged + "stale tail of a longer save", false, false, 0},
        {"a second stream instead of the trailer", damaged + Encoded(WithGold(5)), false, false, 0},
        {"a whole save followed by junk", good + "junk", true, true, 4},
        {"a whole save whose magic alone was damaged", stream + badMagic, true, true, 0},
        {"the trailer removed: unsealed, read unchecked", stream, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        WriteFile(folder / "UserDataPath.bak", good);
        WriteFile(ProfileFile(), c.file);
        User& again = Started();
        EXPECT_EQ(again[ItemID::Gold], 4944);
        EXPECT_EQ(again.LoadReport().fromBackup, !c.read);
        if (c.read) {
            EXPECT_TRUE(again.LoadReport().movedAside.empty());
            EXPECT_EQ(again.LoadReport().sealed, c.sealed);
            EXPECT_EQ(again.LoadReport().staleBytes, c.staleBytes);
        } else {
            EXPECT_NE(again.LoadReport().failure.find(ProfileFile().string()), std::string::npos);
            ASSERT_EQ(again.LoadReport().movedAside.size(), 1u);
            EXPECT_EQ(ReadFile(again.LoadReport().movedAside[0]), c.file) << "kept aside as it was";
        }
    }
}

// A save cut short by a kill leaves its temporary (and maybe its backup link); the next start
// clears them and nothing else.
TEST_F(ProfileFiles, WhatACutShortSaveLeftIsRemovedAtTheNextStart) {
    Store(WithGold(640));
    for (const char* left : {".UserDataPath.tmp-Ab3dE9", ".UserDataPath.bak-4242-7"})
        WriteFile(folder / left, "half a save");
    User& user = Started();
    EXPECT_EQ(user[ItemID::Gold], 640);
    EXPECT_EQ(user.LoadReport().temporariesRemoved.size(), 2u);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"UserDataPath"}));
}

TEST_F(ProfileFiles, WithNoReadableCopyTheBadFilesAreKeptAsideAndANewProfileIsSaved) {
    for (const auto& [name, bad] : BadContents()) {
        SCOPED_TRACE(name);
        StartOver();
        WriteFile(ProfileFile(), bad);
        WriteFile(folder / "UserDataPath.bak", "garbage");

        User& user = Started();
        EXPECT_EQ(user[ItemID::Gold], 512) << "a new profile";
        EXPECT_FALSE(user.LoadReport().failure.empty());
        const std::string& failure = user.LoadReport().failure;
        const std::string mainFailure = failure.substr(0, failure.find("; "));
        EXPECT_NE(mainFailure.find(ProfileFile().string() + ": "), std::string::npos) << mainFailure;
        EXPECT_GE(log.Count(mainFailure), 1) << "the reader's message is logged";
        const auto names = folder.List();
        EXPECT_TRUE(HasAsideCopy(names, "UserDataPath")) << "the bad profile is kept";
        EXPECT_TRUE(HasAsideCopy(names, "UserDataPath.bak")) << "so is the bad backup";
        EXPECT_EQ(Stored().items.at(ItemID::Gold), 512) << "the new profile is saved at once";
        for (const fs::path& aside : user.LoadReport().movedAside) EXPECT_TRUE(fs::exists(aside)) << aside;
    }
}

TEST_F(ProfileFiles, AMissingFileWithABackupReadsTheBackup) {
    // A run that moved a bad file aside and read the backup may end before it saves again.
    Store(WithGold(640), folder / "UserDataPath.bak");
    EXPECT_EQ(Started()[ItemID::Gold], 640);
}

TEST_F(ProfileFiles, AFailedSaveKeepsThePlayerPlaying) {
    User& user = Started();
    user.Set(ItemID::Gold, 900);
    fs::remove_all(folder.Path());  // the storage went away under the game
    user.Set(ItemID::Gold, 1000);
    EXPECT_EQ(user[ItemID::Gold], 1000) << "the profile in memory goes on";
    EXPECT_GE(log.Count("Saving " + ProfileFile().string() + " failed"), 1) << "the failure names the file";

    fs::create_directories(folder.Path());
    user.Set(ItemID::Gold, 1100);
    EXPECT_EQ(Stored().items.at(ItemID::Gold), 1100) << "the next save that can succeed does";
}

// Storage that refuses writes, in a child process: a read-only folder for an unprivileged player and
// a full file system. The save fails, the game goes on, the old file stays whole.
TEST_F(ProfileFiles, AFailedSaveLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        std::function<std::string(const engine::test::TempFolder&)> setUp;  // "" or why it cannot run
        std::function<void(const engine::test::TempFolder&)> breakStorage;
    } cases[] = {
        {"read-only folder",
         [](const engine::test::TempFolder& f) {
             // The player owns the folder, so it can take its own write permission away.
             if (geteuid() == 0 && chown(f.Path().c_str(), 65534, 65534) != 0)
                 return std::string("skip: cannot chown");
             return engine::test::DropPrivileges();
         },
         [](const engine::test::TempFolder& f) { chmod(f.Path().c_str(), 0555); }},
        {"full storage",
         [](const engine::test::TempFolder& f) { return engine::test::MountTinyTmpfs(f.Path(), 128 << 10); },
         [](const engine::test::TempFolder& f) {
             std::ofstream filler(f / "filler", std::ios::binary);
             const std::string block(4096, 'x');
             while (filler.write(block.data(), block.size()) && filler.flush()) {
             }
         }},
    };
    int ran = 0;
    for (const auto& c : cases) {
        const std::string outcome = RunInChild([&]() -> std::string {
            if (std::string why = c.setUp(folder); !why.empty()) return why;
            User& user = Started();
            user.Set(ItemID::Gold, 900);
            const std::string good = StoredBytes();
            c.breakStorage(folder);
            user.Set(ItemID::Gold, 1000);
            user.SetSessionCount(3);
            if (user[ItemID::Gold] != 1000 || user.SessionCount() != 3)
                return "the profile in memory was lost";
            if (StoredBytes() != good) return "the old file changed";
            if (log.Count("Saving " + ProfileFile().string() + " failed") < 2)
                return "the failures were not logged";
            return "";
        });
        if (outcome.rfind("skip: ", 0) == 0) {
            std::printf("[  SKIPPED ] %s: %s\n", c.name, outcome.c_str());
            continue;
        }
        ++ran;
        EXPECT_EQ(outcome, "") << c.name;
    }
    if (ran == 0) GTEST_SKIP() << "no case could set up its storage";
}

// A bad file that cannot be moved aside (another owner's file in a shared folder) is never written
// over: the game plays on without saving and says so once.
TEST_F(ProfileFiles, ABadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another owner";
    WriteFile(ProfileFile(), "not a profile");
    chmod(ProfileFile().c_str(), 0644);
    const std::string outcome = RunInChild([&]() -> std::string {
        chmod(folder.Path().c_str(), 01777);  // sticky: others' files cannot be renamed
        if (std::string why = engine::test::DropPrivileges(); !why.empty()) return why;
        if (geteuid() == 0) return "skip: still privileged";
        User& user = Started();
        if (user.CanSave()) return "saving was not stopped";
        user.Set(ItemID::Gold, 3000);
        user.Set(ItemID::Gold, 3001);
        if (user[ItemID::Gold] != 3001) return "the profile in memory was lost";
        if (ReadFile(ProfileFile()) != "not a profile") return "the bad file was overwritten";
        if (log.Count("Not saving") != 1) return "the refusal was not logged once";
        return "";
    });
    if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "");
}
