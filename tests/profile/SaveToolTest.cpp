// The save inspector as a player's support would run it: exit codes, the profile by member name, a
// counter changed atomically, and the reader's message for a file it cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ProfileFixture.h"
#include "ReferenceWriter.h"
#include "support/NrbfRuntimeVectors.h"
#include "support/NrbfTestStreams.h"

namespace fs = std::filesystem;
using engine::test::ReadFile;
using engine::test::WriteFile;

namespace {
struct SaveTool : ProfileFixture {
    struct Run {
        int code = -1;
        std::string out, err;
    };

    fs::path program = fs::path(ML_TEST_BIN_DIR) / "savetool";

    void SetUp() override {
        ProfileFixture::SetUp();
        if (!fs::exists(program)) GTEST_SKIP() << "build the savetool target first";
    }

    Run Tool(const std::string& arguments) const {
        const fs::path out = folder / "out.txt", err = folder / "err.txt";
        const std::string command =
            program.string() + " " + arguments + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        Run run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
        fs::remove(out);
        fs::remove(err);
        return run;
    }
    std::string DataDir() const { return " --data-dir " + folder.Path().string(); }
};

UserData Sample() {
    UserData d;
    d.Init();
    d.items = {{ItemID::Gold, 512}, {ItemID::Music, 1}, {static_cast<ItemID>(72), 4}};
    d.sessionCount = 3;
    return d;
}
}  // namespace

TEST_F(SaveTool, WrongUsageExitsWithTwo) {
    for (const std::string arguments :
         {"", "frob", "dump", "dump a b", "encode", "encode a", "check", "check a b", "check --data-dir /tmp",
          "show extra", "set Gold", "set Nope 5", "set Gold 12x", "set Gold 99999999999", "--bogus",
          "show --data-dir", "dump --data-dir /tmp"}) {
        const Run run = Tool(arguments);
        EXPECT_EQ(run.code, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("usage: savetool"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Tool("--help").code, 0);
}

TEST_F(SaveTool, ShowPrintsTheProfileByMemberName) {
    Store(Sample());
    const Run run = Tool("show" + DataDir());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> members;
    for (const auto& [key, value] : json.items()) members.push_back(key);
    ASSERT_EQ(members.size(), 22u);
    EXPECT_EQ(members.front(), "items");
    EXPECT_EQ(members.back(), "unpaidReward");
    EXPECT_EQ(json["items"]["Gold"], 512);
    EXPECT_EQ(json["items"]["72"], 4) << "a number without a name prints as the number";
    EXPECT_EQ(json["sessionCount"], 3);
    EXPECT_EQ(json["doiHinh"]["quanIDs"][0], "Danh_Xa_1");
    EXPECT_EQ(json["doiHinh"]["quanSlots"][0]["x"], 4);
    EXPECT_EQ(json["heroes"][0]["id"], "Danh_Gan_1");
    EXPECT_EQ(json["_usingSkill"], "Skill_None");
}

TEST_F(SaveTool, SetChangesOneCounterAndKeepsThePreviousCopy) {
    const UserData before = Sample();
    Store(before);
    const std::string old = StoredBytes();
    for (const auto& [arguments, id, value] : {std::tuple{"set Gold 4000", ItemID::Gold, 4000},
                                               std::tuple{"set 72 -1", static_cast<ItemID>(72), -1},
                                               std::tuple{"set RemoveAds 1", ItemID::RemoveAds, 1}}) {
        const Run run = Tool(arguments + DataDir());
        EXPECT_EQ(run.code, 0) << arguments << ": " << run.err;
        EXPECT_EQ(Stored().items.at(id), value) << arguments;
    }
    UserData expected = before;
    expected.items[ItemID::Gold] = 4000;
    expected.items[static_cast<ItemID>(72)] = -1;
    expected.items[ItemID::RemoveAds] = 1;
    EXPECT_EQ(Stored(), expected) << "nothing else changes, nothing is repaired";
    EXPECT_NE(ReadFile(folder / "UserDataPath.bak"), old) << "the backup is the copy before the last set";

    // A profile another writer stored (spare list capacity) is read through the generic reader.
    const auto foreign = reference::Encode(before);
    WriteFile(ProfileFile(), std::string(foreign.begin(), foreign.end()));
    EXPECT_EQ(Tool("set Gold 1" + DataDir()).code, 0);
    EXPECT_EQ(Stored().items.at(ItemID::Gold), 1);
}

TEST_F(SaveTool, FilesItCannotReadExitWithOne) {
    WriteFile(folder / "garbage", "not a stream at all");
    Store(Sample(), folder / "profile");
    const std::string good = ReadFile(folder / "profile");
    WriteFile(ProfileFile(), good.substr(0, good.size() / 2));

    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"dump " + (folder / "garbage").string(), "garbage: offset 0"},
        {"dump " + (folder / "missing").string(), "Cannot read"},
        {"show" + DataDir(), "UserDataPath: offset"},
        {"set Gold 5" + DataDir(), "UserDataPath: offset"},
        {"skill CAB unlock" + DataDir(), "UserDataPath: offset"},
        {"show --data-dir " + (folder / "missing").string(), "Cannot read"},
    };
    for (const auto& c : cases) {
        const Run run = Tool(c.arguments);
        EXPECT_EQ(run.code, 1) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    EXPECT_EQ(StoredBytes(), good.substr(0, good.size() / 2)) << "a failed set writes nothing";
}

TEST_F(SaveTool, DumpPrintsAnyStream) {
    Store(Sample(), folder / "profile");
    const Run run = Tool("dump " + (folder / "profile").string());
    ASSERT_EQ(run.code, 0) << run.err;
    const auto all = nlohmann::json::parse(run.out);
    ASSERT_EQ(all["streams"].size(), 1u);
    const auto& json = all["streams"][0];
    const auto& records = json["records"];
    const auto root = json["root"]["$ref"].get<int>();
    const auto it =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r["node"] == root; });
    ASSERT_NE(it, records.end());
    EXPECT_EQ((*it)["class"], "UserData");
    EXPECT_EQ((*it)["members"]["sessionCount"], 3);
    EXPECT_EQ((*it)["members"]["usingHero"]["members"]["value__"], 1400) << "value types print in place";
    EXPECT_EQ((*it)["types"]["tutCompleted"], "Primitive Boolean");
}

namespace {
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
}  // namespace

// A hand edit goes dump, edit, encode: an unedited dump must give back every byte, of the game's own
// saves and of what the runtime writes (strings, shared objects, every record kind, several streams).
TEST_F(SaveTool, EncodeGivesBackWhatDumpPrintedByteForByte) {
    User& user = Started();
    user.Set(ItemID::Gold, 900);
    const std::string save = StoredBytes();
    const std::string stream = save.substr(0, save.size() - ChecksumTrailer::kSize);
    const struct {
        const char* name;
        std::string bytes;
        const char* warning;
    } cases[] = {
        {"the game's save", save, nullptr},
        {"the runtime's save of a probe class", Text(nrbf_vectors::kSave), nullptr},
        {"the runtime's list of records", Text(nrbf_vectors::kHeroList), nullptr},
        {"the runtime's map of strings", Text(nrbf_vectors::kStringMap), nullptr},
        {"the runtime's list of strings", Text(nrbf_vectors::kStringList), nullptr},
        {"every record kind", Text(nrbf_streams::EveryRecordKind()), nullptr},
        {"a method call", Text(nrbf_streams::DocumentMethodCall()), nullptr},
        {"two streams", stream + Text(nrbf_vectors::kHeroList), "2 streams in one file"},
        {"a save rewritten over a longer file", stream + "\x01\x02 stale" + save.substr(save.size() - 16),
         "are no stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "file", json = folder / "file.json", again = folder / "again";
        WriteFile(file, c.bytes);
        const Run check = Tool("check " + file.string());
        EXPECT_EQ(check.code, 0) << check.err;
        EXPECT_NE(check.out.find("encodes back to the same"), std::string::npos) << check.out;
        const Run dump = Tool("dump " + file.string());
        ASSERT_EQ(dump.code, 0) << dump.err;
        if (c.warning) {
            EXPECT_NE(dump.err.find(c.warning), std::string::npos) << dump.err;
        } else {
            EXPECT_EQ(dump.err, "");
        }
        WriteFile(json, dump.out);
        ASSERT_EQ(Tool("encode " + json.string() + " " + again.string()).code, 0);
        EXPECT_TRUE(ReadFile(again) == c.bytes);
    }
}

// An edited dump, encoded, is a save the game takes as its own: sealed, with the edit in it.
TEST_F(SaveTool, AnEditedDumpBecomesASaveTheGameReads) {
    Started().Set(ItemID::Gold, 900);
    const Run dump = Tool("dump " + ProfileFile().string());
    ASSERT_EQ(dump.code, 0) << dump.err;
    auto json = nlohmann::ordered_json::parse(dump.out);
    int edited = 0;
    for (auto& record : json["streams"][0]["records"])
        if (record.contains("elements"))
            for (auto& pair : record["elements"])
                if (pair.is_object() && pair.contains("members") && pair["members"].contains("key") &&
                    pair["members"]["key"]["members"]["value__"] == static_cast<int>(ItemID::Gold)) {
                    pair["members"]["value"] = 123456;
                    ++edited;
                }
    ASSERT_EQ(edited, 1);
    const fs::path edit = folder / "edit.json";
    WriteFile(edit, json.dump(2));
    const Run encode = Tool("encode " + edit.string() + " " + ProfileFile().string());
    ASSERT_EQ(encode.code, 0) << encode.err;

    User::Instance().ResetForTests();
    const User& user = Started();
    EXPECT_EQ(user[ItemID::Gold], 123456);
    EXPECT_TRUE(user.LoadReport().sealed);
    EXPECT_FALSE(user.LoadReport().fromBackup);
}

// check says where the trip through the text loses bytes, and what the dump warned about.
TEST_F(SaveTool, CheckReportsADamagedTrailer) {
    Started().Set(ItemID::Gold, 900);
    std::string damaged = StoredBytes();
    damaged[40] = static_cast<char>(damaged[40] ^ 0x10);
    WriteFile(ProfileFile(), damaged);
    const Run check = Tool("check " + ProfileFile().string());
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("the checksum trailer does not match"), std::string::npos) << check.err;
    const auto at = check.err.find("differs from byte ");
    ASSERT_NE(at, std::string::npos) << check.err;
    EXPECT_GE(std::stoul(check.err.substr(at + 18)), damaged.size() - 4)
        << "only the checksum, written anew, differs: " << check.err;
}

TEST_F(SaveTool, SkillUnlocksAndSetsTheLevelOfOneSkill) {
    UserData before = Sample();
    std::erase_if(before.skills, [](const UserSkill& s) { return s.id == ItemID::BALL; });  // an older file
    Store(before);
    const std::string old = StoredBytes();
    for (const std::string arguments : {"skill CAB unlock", "skill GUN level 3", "skill BALL level 100"}) {
        const Run run = Tool(arguments + DataDir());
        EXPECT_EQ(run.code, 0) << arguments << ": " << run.err;
    }
    UserData expected = before;
    const auto record = [&expected](ItemID id) {
        return std::ranges::find(expected.skills, id, &UserSkill::id);
    };
    record(ItemID::CAB)->unlocked = true;
    expected._usingSkill = ItemID::CAB;  // unlocking selects the skill, as the card screen does
    record(ItemID::GUN)->currentLevel = 3;
    expected.skills.emplace_back(ItemID::BALL);
    expected.skills.back().currentLevel = 100;
    EXPECT_EQ(Stored(), expected) << "a missing record comes fresh; nothing else changes";
    EXPECT_NE(ReadFile(folder / "UserDataPath.bak"), old) << "the backup is the copy before the last write";
}

TEST_F(SaveTool, SkillRefusesAnUnknownSkillOrABadLevelAndLeavesTheFile) {
    Store(Sample());
    const std::string good = StoredBytes();
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"skill FOO unlock", "no skill named FOO"},
        {"skill Skill_None unlock", "no skill named Skill_None"},
        {"skill Gold level 2", "no skill named Gold"},
        {"skill CAB level 0", "from 1 to 100, not 0"},
        {"skill CAB level 101", "from 1 to 100, not 101"},
        {"skill CAB level 3x", "not 3x"},
        {"skill CAB level", "takes a level"},
        {"skill CAB lock", "unknown skill command lock"},
        {"skill CAB unlock now", "unknown skill command unlock"},
        {"skill CAB", "skill takes a skill"},
    };
    for (const auto& c : cases) {
        const Run run = Tool(c.arguments + DataDir());
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find("usage: savetool"), std::string::npos) << c.arguments;
    }
    EXPECT_EQ(StoredBytes(), good) << "a refused command writes nothing";
    EXPECT_FALSE(fs::exists(folder / "UserDataPath.bak"));
}
