// The save inspector as a player's support would run it: exit codes, the profile by member name, a
// counter changed atomically, and the reader's message for a file it cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ProfileFixture.h"
#include "ReferenceWriter.h"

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
         {"", "frob", "dump", "dump a b", "show extra", "set Gold", "set Nope 5", "set Gold 12x",
          "set Gold 99999999999", "--bogus", "show --data-dir", "dump --data-dir /tmp"}) {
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
    ASSERT_EQ(members.size(), 21u);
    EXPECT_EQ(members.front(), "items");
    EXPECT_EQ(members.back(), "isOpenPopupCard");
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
    const auto json = nlohmann::json::parse(run.out);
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
