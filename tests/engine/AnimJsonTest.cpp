// Reading skeleton files: what a bad file is told (file, entry, field), reading through the
// content folder, both skin forms of the export, bones listed child-first, and the one warning
// for features the game does not draw.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrorOf(const std::string& text, const char* file = "skeletons/melee_1.json") {
    try {
        SkeletonJson::Parse(nlohmann::json::parse(text), file);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "no error";
}

// A bone "a" and a slot "s" on it, followed by `rest`.
std::string With(const std::string& rest) {
    return R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}])" +
           (rest.empty() ? "" : ", " + rest) + "}";
}

std::string Attack(const std::string& body) { return With(R"("animations": {"attack": )" + body + "}"); }

TEST(AnimJson, BadFilesSayWhereAndWhat) {
    const std::pair<std::string, std::string> cases[] = {
        {"[1, 2]", "is not a skeleton (expected a JSON object)"},
        {"{}", "field \"bones\" is missing"},
        {R"({"bones": []})", "bones: the list is empty"},
        {R"({"bones": [{"x": 1}]})", "bones[0]: field \"name\" is missing"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bone \"a\": appears twice"},
        {R"({"bones": [{"name": "a", "parent": "torso"}]})", "bone \"a\": parent \"torso\" not found"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "bone \"a\": is its own ancestor (the parents form a cycle)"},
        {R"({"bones": [{"name": "a", "rotation": "ten"}]})",
         "bone \"a\": field \"rotation\": is not a number"},
        {R"({"bones": [{"name": "a", "x": 1e39}]})", "bone \"a\": field \"x\": is out of range"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "slot \"s\": bone \"b\" not found"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slot \"s\": attachment \"x\" not found in any skin"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "FFZZ00"}]})",
         "slot \"s\": field \"color\": is not a colour RRGGBBAA"},
        {With(R"("skins": {"default": {"nope": {"x": {}}}})"), "skin \"default\": slot \"nope\" not found"},
        {With(R"("skins": [{"name": "default", "attachments": {"s": {"x": {"type": "spline"}}}}])"),
         "skin \"default\": slot \"s\": attachment \"x\": unknown type \"spline\""},
        {With(R"("skins": [{"name": "red"}, {"name": "red"}])"), "skin \"red\": appears twice"},
        {With(R"("events": {"hit": {"int": 1.5}})"), "event \"hit\": field \"int\": is not a whole number"},
        {Attack(R"({"bones": {"hand": {"rotate": []}}})"), "animation \"attack\": bone \"hand\" not found"},
        {Attack(R"({"slots": {"s2": {}}})"), "animation \"attack\": slot \"s2\" not found"},
        {Attack(R"({"events": [{"time": 0.4, "name": "hit"}]})"),
         "animation \"attack\": event \"hit\" not found"},
        {Attack(R"({"slots": {"s": {"attachment": [{"name": "x"}]}}})"),
         "animation \"attack\": slot \"s\": attachment \"x\" not found in any skin"},
        {Attack(R"({"bones": {"a": {"rotate": {}}}})"),
         "animation \"attack\": bone \"a\": rotate: is not a list"},
        {Attack(R"({"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
         "animation \"attack\": bone \"a\": rotate: key 1: keys are out of time order"},
        {Attack(R"({"bones": {"a": {"scale": [{"time": -1}]}}})"),
         "animation \"attack\": bone \"a\": scale: key 0: time is negative"},
        {Attack(R"({"bones": {"a": {"translate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}})"),
         "animation \"attack\": bone \"a\": translate: key 0: field \"curve\": has 4 numbers, expected 8"},
        {Attack(R"({"bones": {"a": {"rotate": [{"curve": "bouncy"}, {"time": 1}]}}})"),
         "animation \"attack\": bone \"a\": rotate: key 0: field \"curve\": is neither \"stepped\" nor "
         "\"linear\""},
        {Attack(R"({"slots": {"s": {"rgba": [{"time": 0}]}}})"),
         "animation \"attack\": slot \"s\": rgba: key 0: field \"color\" is missing"},
        {Attack(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 3}]}]})"),
         "animation \"attack\": drawOrder: key 0: offsets are out of slot order or move a slot off the list "
         "or onto another"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_EQ(ErrorOf(text), "skeletons/melee_1.json: " + problem) << text;
}

class AnimJsonFiles : public ::testing::Test {
protected:
    std::filesystem::path previousRoot = Assets::Root();
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("anim-json-" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(root / "skeletons");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    void Write(const char* relative, const std::string& text) { std::ofstream(root / relative) << text; }
};

TEST_F(AnimJsonFiles, ReadsThroughTheContentFolderAndNamesTheFile) {
    Write("skeletons/ok.json", With(""));
    Write("skeletons/broken.json", "{\"bones\": [\n  {\"name\": }\n]}");
    Write("skeletons/bad.json", With(R"("animations": {"attack": {"bones": {"hand": {}}}})"));

    const SkeletonData data = SkeletonJson::Read("skeletons/ok.json");
    EXPECT_EQ(data.Name(), "skeletons/ok.json");
    EXPECT_EQ(data.FindSlot("s"), 0);

    const auto failure = [](const char* file) {
        try {
            SkeletonJson::Read(file);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(failure("skeletons/missing.json").find("skeletons/missing.json: cannot be read"),
              std::string::npos);
    EXPECT_NE(failure("skeletons/broken.json").find("skeletons/broken.json:2:"), std::string::npos)
        << failure("skeletons/broken.json");
    EXPECT_EQ(failure("skeletons/bad.json"),
              "skeletons/bad.json: animation \"attack\": bone \"hand\" not found");
}

TEST(AnimJson, OlderObjectFormSkinsReadLikeTheListForm) {
    const std::string attachments =
        R"({"s": {"body": {"path": "parts/body", "width": 10}, "hat": {"name": "cap"}, "sash": {}}})";
    const SkeletonData list = SkeletonJson::Parse(
        nlohmann::json::parse(With(R"("skins": [{"name": "default", "attachments": )" + attachments + "}]")),
        "list");
    const SkeletonData object = SkeletonJson::Parse(
        nlohmann::json::parse(With(R"("skins": {"default": )" + attachments + "}")), "object");
    for (const SkeletonData* data : {&list, &object}) {
        const Skin* skin = data->DefaultSkin();
        ASSERT_NE(skin, nullptr) << data->Name();
        const struct {
            const char* key;
            const char* picture;
            float width, height;
        } cases[] = {{"body", "parts/body", 10, 32}, {"hat", "cap", 32, 32}, {"sash", "sash", 32, 32}};
        for (const auto& c : cases) {
            const int found = skin->Find(0, data->AttachmentNameId(c.key));
            ASSERT_GE(found, 0) << data->Name() << " " << c.key;
            const RegionAttachment& region = data->Attachments()[found];
            EXPECT_EQ(region.picture, c.picture) << data->Name();
            EXPECT_EQ(region.width, c.width) << data->Name();
            EXPECT_EQ(region.height, c.height) << data->Name();
        }
    }
}

TEST(AnimJson, BonesListedBeforeTheirParentsStillPoseParentFirst) {
    const SkeletonData data = SkeletonJson::Parse(nlohmann::json::parse(R"({"bones": [
        {"name": "hand", "parent": "arm", "x": 3}, {"name": "arm", "parent": "root", "x": 5},
        {"name": "root", "x": 10}]})"),
                                                  "order.json");
    Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.BoneWorldPosition("hand")->x, 18);
    EXPECT_FLOAT_EQ(skeleton.BoneWorldPosition("arm")->x, 15);
}

TEST(AnimJson, FeaturesNotDrawnAreSkippedWithOneWarning) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    const SkeletonData data = SkeletonJson::Parse(nlohmann::json::parse(R"({
        "bones": [{"name": "a", "transform": "noScale"}],
        "slots": [{"name": "s", "bone": "a", "attachment": "m"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh"}}}}],
        "animations": {"walk": {"ik": {}, "bones": {"a": {"shear": []}}}}})"),
                                                  "extras.json");
    EXPECT_TRUE(
        Log::Contains("extras.json: not supported, ignored: bone transform \"noScale\", mesh attachments"));
    EXPECT_TRUE(Log::Contains("bone shear timelines"));
    EXPECT_TRUE(Log::Contains("ik timelines"));
    Log::SetCapture(false);
    Skeleton skeleton(data);
    EXPECT_TRUE(skeleton.BuildDrawList().empty())
        << "the mesh slot shows nothing rather than something wrong";
    EXPECT_NE(data.FindAnimation("walk"), nullptr);
}

}  // namespace
}  // namespace engine
