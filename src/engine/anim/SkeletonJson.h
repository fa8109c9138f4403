#pragma once
// Reads skeleton files written in the common Spine JSON export (3.x and 4.x), the subset the game
// draws: bones, slots with draw order, skins (the newer list form and the older object form),
// region attachments, events, and animations with rotate / translate / scale bone timelines,
// attachment and colour slot timelines, event keys and draw order keys; linear, stepped and
// bezier curves. Everything else in such a file (meshes, constraints, shear, deform, ...) is
// skipped and named in one warning line, so a content author sees what will not move.
//
// Version: "skeleton"."spine" decides how curves and rotations read. Before 4.0 bezier handles are
// fractions of the segment and a rotation turns the short way round between keys; from 4.0 (and
// when the file does not say) handles are in seconds and in the value's units, and rotations
// interpolate as written. Skins in the older object form come in name order.
//
// Every problem is an AssetError naming the file, the entry and the field, e.g.
//     skeletons/melee_1.json: animation "attack": bone "hand" not found
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"

namespace engine {

class SkeletonJson {
public:
    // `relativePath` is under the content folder, e.g. "skeletons/melee_1.json".
    static SkeletonData Read(std::string_view relativePath);
    // `file` only names the source in error lines.
    static SkeletonData Parse(const nlohmann::json& root, std::string_view file);

private:
    using json = nlohmann::json;

    SkeletonJson(std::string file) : file(std::move(file)) {}
    void ReadHeader(const json& root);
    void ReadBones(const json& root);
    void ReadSlots(const json& root);
    void ReadSkins(const json& root);
    void ReadSkin(const std::string& name, const json* attachments);
    int ReadAttachment(const json& entry, const std::string& key, const std::string& where);
    void ReadEvents(const json& root);
    void ReadAnimations(const json& root);
    void ReadBoneTimelines(Animation& animation, const json& bones, const std::string& where);
    void ReadSlotTimelines(Animation& animation, const json& slots, const std::string& where);
    void ReadEventKeys(Animation& animation, const json& keys, const std::string& where);
    void ReadDrawOrder(Animation& animation, const json& keys, const std::string& where);
    template <typename ReadValues>
    Keyframes ReadKeyframes(const json& keys, int valueCount, bool angles, const std::string& where,
                            ReadValues readValues);
    void ReadCurve(Keyframes& keys, size_t key, const json& entry, const std::string& where);
    void Skip(const std::string& feature);

    SkeletonData data;
    std::string file;
    int major = 4;
    std::vector<std::string> setupAttachments;  // per slot, until the skins are known
    std::vector<std::string> skipped;
};

}  // namespace engine
