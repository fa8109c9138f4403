// The content check on what a unit's skeleton must give the game: a file the skeleton reader takes
// (bones with parents that exist and no cycle, slots on real bones, skins on real slots), every
// skin showing a picture in every slot, pictures that exist and parse, and the bones, skins and
// animations the unit's records name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "data/ContentCheck.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"
#include "support/PlatformTestSupport.h"

using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

Json Region(const char* picture) { return {{"path", picture}, {"width", 8}, {"height", 8}}; }

// Two skins that each dress both slots.
Json Skeleton() {
    const Json dress = {{"body", {{"body", Region("art/body.svg")}}},
                        {"arm", {{"arm", Region("art/arm.svg")}}}};
    return {
        {"skeleton", {{"spine", "4.1.00"}}},
        {"bones",
         {{{"name", "root"}},
          {{"name", "belly"}, {"parent", "root"}},
          {{"name", "hand"}, {"parent", "belly"}}}},
        {"slots",
         {{{"name", "body"}, {"bone", "belly"}, {"attachment", "body"}},
          {{"name", "arm"}, {"bone", "hand"}, {"attachment", "arm"}}}},
        {"skins", {{{"name", "base"}, {"attachments", dress}}, {{"name", "noel"}, {"attachments", dress}}}},
        {"animations",
         {{"idle", Json::object()},
          {"idle2", Json::object()},
          {"attack", Json::object()},
          {"die", Json::object()}}}};
}

AnimInfo Info(AnimID id, std::vector<const char*> animations) {
    AnimInfo info;
    info.id = id;
    for (const char* name : animations) {
        AnimData data;
        data.id = id;
        data.anim = name;
        info.animDatas.push_back(data);
    }
    return info;
}

CharacterData Unit() {
    CharacterData unit;
    unit.id = ItemID::Danh_Gan_1;
    unit.GenerateUpgradeDatas();
    unit.spineData.dataAsset = "skeletons/t.json";
    unit.spineData.skins = {"base", "noel"};
    unit.spineData.boneDatas = {{BoneID::Bung, "belly"}, {BoneID::TayPhai, "hand"}};
    unit.animInfos = {Info(AnimID::Idle, {"idle", "idle2"}), Info(AnimID::Attack, {"attack"}),
                      Info(AnimID::Die, {"die"})};
    unit.animInfos[1].animDatas[0].effects.resize(1);
    unit.animInfos[1].animDatas[0].effects[0].bone = "hand";
    return unit;
}

struct SkeletonCheck : ::testing::Test {
    engine::test::TempFolder root;
    fs::path savedRoot = engine::Assets::Root();

    void SetUp() override { engine::Assets::SetRoot(root.Path()); }
    void TearDown() override {
        engine::SkeletonCache::Clear();
        engine::Assets::SetRoot(savedRoot);
    }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    // Writes the content, checks it and answers every error line.
    std::string Check(const Json& skeleton, const CharacterData& unit) {
        engine::SkeletonCache::Clear();
        Write("skeletons/t.json", skeleton.dump());
        Write("art/body.svg", kSvg);
        Write("art/arm.svg", kSvg);
        // The other list's unit, with a skeleton of its own that no case touches.
        const Json dress = {{"body", {{"body", Region("art/ranged.svg")}}}};
        Write("skeletons/ranged.json",
              Json{{"skeleton", {{"spine", "4.1.00"}}},
                   {"bones", {{{"name", "root"}}, {{"name", "belly"}, {"parent", "root"}}}},
                   {"slots", {{{"name", "body"}, {"bone", "belly"}, {"attachment", "body"}}}},
                   {"skins",
                    {{{"name", "base"}, {"attachments", dress}}, {{"name", "noel"}, {"attachments", dress}}}}}
                  .dump());
        Write("art/ranged.svg", kSvg);
        if (after) after();
        CharacterDataManager characters;
        characters.meelesMergerOrder = {unit};
        characters.rangesMergerOrder = {CharacterData{}};
        CharacterData& ranged = characters.rangesMergerOrder[0];
        ranged.id = ItemID::Danh_Xa_1;
        ranged.GenerateUpgradeDatas();
        ranged.spineData.dataAsset = "skeletons/ranged.json";
        ranged.spineData.skins = {"base", "noel"};
        ranged.spineData.boneDatas = {{BoneID::Bung, "belly"}};
        ContentCheck check;
        check.CheckCharacters(characters, "CharacterDataManager.json");
        std::string text;
        for (const std::string& line : check.errors) {
            EXPECT_TRUE(line.starts_with("CharacterDataManager.json: meelesMergerOrder[0] Danh_Gan_1: ") ||
                        line.starts_with("skeletons/t.json: "))
                << "a line that does not name the file and the entry: " << line;
            text += line + "\n";
        }
        for (const std::string& line : check.warnings) text += "warning: " + line + "\n";
        return text;
    }
    std::function<void()> after;
};

}  // namespace

TEST_F(SkeletonCheck, TheFixtureIsClean) { EXPECT_EQ(Check(Skeleton(), Unit()), ""); }

TEST_F(SkeletonCheck, EveryFaultIsOneLineNamingTheFileAndTheEntry) {
    const char* const unitEntry = "CharacterDataManager.json: meelesMergerOrder[0] Danh_Gan_1: ";
    struct Case {
        const char* what;
        std::function<void(Json&, CharacterData&)> breakIt;
        const char* message;
        std::function<void(SkeletonCheck&)> files = {};
    };
    const Case cases[] = {
        {"a cut file", [](Json&, CharacterData&) {}, "field \"spineData.dataAsset\" does not load: ",
         [](SkeletonCheck& t) { t.Write("skeletons/t.json", Skeleton().dump().substr(0, 120)); }},
        {"no bones", [](Json& s, CharacterData&) { s.erase("bones"); },
         "does not load: skeletons/t.json: field \"bones\" is missing"},
        {"an unknown parent", [](Json& s, CharacterData&) { s["bones"][2]["parent"] = "nope"; },
         "does not load: skeletons/t.json: bone \"hand\": parent \"nope\" not found"},
        {"a parent cycle", [](Json& s, CharacterData&) { s["bones"][1]["parent"] = "hand"; },
         "does not load: skeletons/t.json: bone \"belly\": is its own ancestor (the parents form a cycle)"},
        {"a slot on no bone", [](Json& s, CharacterData&) { s["slots"][1]["bone"] = "leg"; },
         "skeletons/t.json: slot \"arm\": bone \"leg\" not found"},
        {"a skin on no slot",
         [](Json& s, CharacterData&) {
             s["skins"][1]["attachments"]["tail"] = s["skins"][1]["attachments"]["arm"];
         },
         "skeletons/t.json: skin \"noel\": slot \"tail\" not found"},
        {"a setup attachment no skin has",
         [](Json& s, CharacterData&) { s["slots"][1]["attachment"] = "claw"; },
         "skeletons/t.json: slot \"arm\": attachment \"claw\" not found in any skin"},
        {"a skin that leaves a slot bare",
         [](Json& s, CharacterData&) { s["skins"][1]["attachments"].erase("arm"); },
         "skeletons/t.json: skin \"noel\": slot \"arm\" has no attachment \"arm\""},
        {"a missing picture",
         [](Json& s, CharacterData&) { s["skins"][0]["attachments"]["arm"]["arm"]["path"] = "art/none.svg"; },
         "skeletons/t.json: attachment \"arm\": field \"path\" names a missing picture: art/none.svg"},
        {"a picture that is no SVG",
         [](Json& s, CharacterData&) { s["skins"][0]["attachments"]["arm"]["arm"]["path"] = "art/bad.svg"; },
         "skeletons/t.json: attachment \"arm\": field \"path\" does not parse as SVG: art/bad.svg",
         [](SkeletonCheck& t) { t.Write("art/bad.svg", "<svg"); }},
        {"a picture declaring a gigantic size",
         [](Json& s, CharacterData&) { s["skins"][0]["attachments"]["arm"]["arm"]["path"] = "art/huge.svg"; },
         "skeletons/t.json: attachment \"arm\": field \"path\" does not parse as SVG: art/huge.svg: declares "
         "a "
         "size of 1e+09 x 1e+09 pixels, more than the 8192 a side a picture may have",
         [](SkeletonCheck& t) {
             t.Write("art/huge.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="1e9"><rect/></svg>)");
         }},
        {"a missing skeleton file",
         [](Json&, CharacterData& u) { u.spineData.dataAsset = "skeletons/none.json"; },
         "field \"spineData.dataAsset\" names a missing file: skeletons/none.json"},
        {"no skeleton reference", [](Json&, CharacterData& u) { u.spineData = {}; },
         "field \"spineData.dataAsset\" is missing: the unit has no skeleton; the game leaves it out"},
        {"a missing portrait skeleton",
         [](Json&, CharacterData& u) { u.uiSpineData.dataAsset = "skeletons/ui.json"; },
         "field \"uiSpineData.dataAsset\" names a missing file: skeletons/ui.json"},
        {"a skin name the skeleton lacks", [](Json&, CharacterData& u) { u.spineData.skins[1] = "summer"; },
         "field \"spineData.skins[1]\" names no skin of skeletons/t.json: \"summer\""},
        {"one skin name", [](Json&, CharacterData& u) { u.spineData.skins.pop_back(); },
         "field \"spineData.skins\" needs at least two skin names, has 1"},
        {"a bone role on no bone", [](Json&, CharacterData& u) { u.spineData.boneDatas[1].name = "fist"; },
         "field \"spineData.boneDatas[1]\" names no bone of skeletons/t.json: \"fist\""},
        {"no belly",
         [](Json&, CharacterData& u) { u.spineData.boneDatas.erase(u.spineData.boneDatas.begin()); },
         "field \"spineData.boneDatas\" has no Bung bone: Danh_Gan_1 thieu bone bung"},
        {"an animation the skeleton lacks",
         [](Json&, CharacterData& u) { u.animInfos[1].animDatas[0].anim = "punch"; },
         "field \"animInfos Attack.animDatas[0]\" names no animation of skeletons/t.json: \"punch\""},
        {"an effect on no bone",
         [](Json&, CharacterData& u) { u.animInfos[1].animDatas[0].effects[0].bone = "tail"; },
         "field \"animInfos Attack.animDatas[0]\" has an effect on no bone of skeletons/t.json: \"tail\""},
        {"no die animation", [](Json&, CharacterData& u) { u.animInfos.pop_back(); },
         "field \"animInfos\": Miss anim Die in Danh_Gan_1"},
        {"one idle variant", [](Json&, CharacterData& u) { u.animInfos[0].animDatas.pop_back(); },
         "field \"animInfos\" Idle needs at least two variants, has 1"},
        {"a portrait without the second idle",
         [](Json&, CharacterData& u) {
             u.uiSpineData = {"skeletons/ui.json", "", {"base", "noel"}, {}, {}};
         },
         "field \"animInfos Idle.animDatas[1]\" names no animation of skeletons/ui.json: \"idle2\"",
         [](SkeletonCheck& t) {
             Json portrait = Skeleton();
             portrait["animations"].erase("idle2");
             t.Write("skeletons/ui.json", portrait.dump());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json skeleton = Skeleton();
        CharacterData unit = Unit();
        c.breakIt(skeleton, unit);
        after = c.files ? std::function<void()>([&] { c.files(*this); }) : nullptr;
        const std::string errors = Check(skeleton, unit);
        const bool named = errors.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << "expected\n  " << c.message << "\ngot\n" << errors;
        if (std::string_view(c.message).starts_with("field")) {
            EXPECT_NE(errors.find(unitEntry + std::string(c.message)), std::string::npos) << errors;
        }
    }
}

TEST_F(SkeletonCheck, EveryPictureParsesEvenWhereNoTableNamesIt) {
    // The board, the interface and the effects are named by the code, not by a content file.
    Write("art/board/slot.svg", "nothing");
    Write("art/ui/button.svg", kSvg);
    const ContentCheck check = ContentCheck::Run();
    std::string text;
    for (const std::string& line : check.errors) text += line + "\n";
    EXPECT_NE(text.find("art/board/slot.svg: the file: does not parse as SVG"), std::string::npos) << text;
    EXPECT_EQ(text.find("button.svg"), std::string::npos) << text;
}
