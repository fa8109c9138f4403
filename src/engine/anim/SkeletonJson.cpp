#include "engine/anim/SkeletonJson.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
using json = nlohmann::json;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw AssetError(where + ": " + problem);
}

// Absent and null read the same: the export leaves out what is at its default.
const json* Field(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

const json& AsObject(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "is not an object");
    return value;
}

const json& AsList(const json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "is not a list");
    return value;
}

float AsNumber(const json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "is not a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > FLT_MAX) Fail(where, "is out of range");
    return static_cast<float>(number);
}

float Number(const json& object, const char* key, float fallback, const std::string& where) {
    const json* value = Field(object, key);
    return value ? AsNumber(*value, where + ": field " + Quote(key)) : fallback;
}

int Integer(const json& object, const char* key, int fallback, const std::string& where) {
    const json* value = Field(object, key);
    if (!value) return fallback;
    const std::string at = where + ": field " + Quote(key);
    if (!value->is_number()) Fail(at, "is not a number");
    const double number = value->get<double>();
    if (number != std::floor(number) || number < INT_MIN || number > INT_MAX)
        Fail(at, "is not a whole number");
    return static_cast<int>(number);
}

std::string Text(const json& object, const char* key, std::string_view fallback, const std::string& where) {
    const json* value = Field(object, key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) Fail(where + ": field " + Quote(key), "is not a text");
    return value->get<std::string>();
}

std::string RequiredText(const json& object, const char* key, const std::string& where) {
    if (!Field(object, key)) Fail(where, "field " + Quote(key) + " is missing");
    std::string text = Text(object, key, "", where);
    if (text.empty()) Fail(where, "field " + Quote(key) + " is empty");
    return text;
}

// "RRGGBBAA", or "RRGGBB" for an opaque colour.
Color ColorField(const json& object, const char* key, const std::string& where, const Color* fallback) {
    const std::string at = where + ": field " + Quote(key);
    if (!Field(object, key)) {
        if (!fallback) Fail(where, "field " + Quote(key) + " is missing");
        return *fallback;
    }
    const std::string hex = Text(object, key, "", where);
    if ((hex.size() != 6 && hex.size() != 8) ||
        !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        Fail(at, "is not a colour RRGGBBAA");
    const auto channel = [&](size_t i) {
        return i + 2 > hex.size() ? 1.f
                                  : static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.f;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
}

// Keys must come in time order: a timeline is searched by time.
float KeyTime(const json& key, float previous, bool first, const std::string& where) {
    const float time = Number(key, "time", 0, where);
    if (time < 0) Fail(where, "time is negative");
    if (!first && time < previous) Fail(where, "keys are out of time order");
    return time;
}

std::string KeyWhere(const std::string& where, size_t key) { return where + ": key " + std::to_string(key); }

const Color kWhite{};
constexpr size_t kMostSkippedNamed = 16;
}  // namespace

SkeletonData SkeletonJson::Read(std::string_view relativePath) {
    return Parse(Assets::ReadJson(relativePath), relativePath);
}

SkeletonData SkeletonJson::Parse(const json& root, std::string_view file) {
    SkeletonJson reader{std::string(file)};
    reader.data.SetName(std::string(file));
    try {
        if (!root.is_object()) Fail(reader.file, "is not a skeleton (expected a JSON object)");
        reader.ReadHeader(root);
        reader.ReadBones(root);
        reader.ReadSlots(root);
        reader.ReadSkins(root);
        reader.ReadEvents(root);
        reader.ReadAnimations(root);
    } catch (const json::exception& e) {
        // Every value is type-checked before use; this only keeps a missed case an AssetError.
        throw AssetError(reader.file + ": " + e.what());
    }
    if (!reader.skipped.empty()) {
        std::string line = reader.file + ": not supported, ignored:";
        for (size_t i = 0; i < reader.skipped.size(); ++i) line += (i ? ", " : " ") + reader.skipped[i];
        Log::Warning(line);
    }
    return std::move(reader.data);
}

void SkeletonJson::Skip(const std::string& feature) {
    if (skipped.size() < kMostSkippedNamed &&
        std::find(skipped.begin(), skipped.end(), feature) == skipped.end())
        skipped.push_back(feature);
}

void SkeletonJson::ReadHeader(const json& root) {
    const json* header = Field(root, "skeleton");
    if (!header) return;
    const std::string version =
        Text(AsObject(*header, file + ": skeleton"), "spine", "", file + ": skeleton");
    if (!version.empty() && std::isdigit(static_cast<unsigned char>(version[0])))
        major = std::atoi(version.substr(0, version.find('.')).substr(0, 4).c_str());
}

void SkeletonJson::ReadBones(const json& root) {
    const json* bones = Field(root, "bones");
    if (!bones) Fail(file, "field \"bones\" is missing");
    AsList(*bones, file + ": bones");
    if (bones->empty()) Fail(file, "bones: the list is empty");
    std::vector<std::string> parents;
    for (size_t i = 0; i < bones->size(); ++i) {
        const json& entry = AsObject((*bones)[i], file + ": bones[" + std::to_string(i) + "]");
        BoneData bone;
        bone.name = RequiredText(entry, "name", file + ": bones[" + std::to_string(i) + "]");
        const std::string where = file + ": bone " + Quote(bone.name);
        parents.push_back(Text(entry, "parent", "", where));
        bone.length = Number(entry, "length", 0, where);
        bone.x = Number(entry, "x", 0, where);
        bone.y = Number(entry, "y", 0, where);
        bone.rotation = Number(entry, "rotation", 0, where);
        bone.scaleX = Number(entry, "scaleX", 1, where);
        bone.scaleY = Number(entry, "scaleY", 1, where);
        bone.shearX = Number(entry, "shearX", 0, where);
        bone.shearY = Number(entry, "shearY", 0, where);
        const std::string transform = Text(entry, "transform", "normal", where);
        if (transform != "normal") Skip("bone transform " + Quote(transform));
        if (Field(entry, "inheritRotation") || Field(entry, "inheritScale"))
            Skip("bone inheritRotation/inheritScale");
        if (data.AddBone(std::move(bone)) < 0) Fail(where, "appears twice");
    }
    const int count = static_cast<int>(parents.size());
    std::vector<int> parent(count, -1);
    for (int i = 0; i < count; ++i) {
        if (parents[i].empty()) continue;
        parent[i] = data.FindBone(parents[i]);
        if (parent[i] < 0)
            Fail(file + ": bone " + Quote(data.Bones()[i].name),
                 "parent " + Quote(parents[i]) + " not found");
        data.SetBoneParent(i, parent[i]);
    }
    // Parents before children, whatever order the file lists them in: walk up from each bone to
    // the first placed ancestor, then place the walked chain top down. A walk that meets itself
    // is a cycle.
    enum : char { Unplaced, Walking, Placed };
    std::vector<char> state(count, Unplaced);
    std::vector<int> order, chain;
    order.reserve(count);
    for (int i = 0; i < count; ++i) {
        chain.clear();
        int bone = i;
        while (bone >= 0 && state[bone] == Unplaced) {
            state[bone] = Walking;
            chain.push_back(bone);
            bone = parent[bone];
        }
        if (bone >= 0 && state[bone] == Walking)
            Fail(file + ": bone " + Quote(data.Bones()[bone].name),
                 "is its own ancestor (the parents form a cycle)");
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = Placed;
            order.push_back(*it);
        }
    }
    data.SetBoneUpdateOrder(std::move(order));
}

void SkeletonJson::ReadSlots(const json& root) {
    const json* slots = Field(root, "slots");
    if (!slots) return;
    AsList(*slots, file + ": slots");
    for (size_t i = 0; i < slots->size(); ++i) {
        const std::string at = file + ": slots[" + std::to_string(i) + "]";
        const json& entry = AsObject((*slots)[i], at);
        SlotData slot;
        slot.name = RequiredText(entry, "name", at);
        const std::string where = file + ": slot " + Quote(slot.name);
        const std::string bone = RequiredText(entry, "bone", where);
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) Fail(where, "bone " + Quote(bone) + " not found");
        slot.color = ColorField(entry, "color", where, &kWhite);
        if (Field(entry, "dark")) Skip("slot dark colour");
        const std::string blend = Text(entry, "blend", "normal", where);
        if (blend != "normal") Skip("blend " + Quote(blend));
        setupAttachments.push_back(Text(entry, "attachment", "", where));
        if (data.AddSlot(std::move(slot)) < 0) Fail(where, "appears twice");
    }
}

void SkeletonJson::ReadSkins(const json& root) {
    if (const json* skins = Field(root, "skins")) {
        if (skins->is_array()) {
            for (size_t i = 0; i < skins->size(); ++i) {
                const std::string at = file + ": skins[" + std::to_string(i) + "]";
                const json& entry = AsObject((*skins)[i], at);
                for (const char* constraint : {"bones", "ik", "transform", "path", "physics"})
                    if (Field(entry, constraint)) Skip("skin bones and constraints");
                ReadSkin(RequiredText(entry, "name", at), Field(entry, "attachments"));
            }
        } else if (skins->is_object()) {
            for (const auto& [name, attachments] : skins->items()) ReadSkin(name, &attachments);
        } else {
            Fail(file + ": skins", "is neither a list nor an object");
        }
    }
    // Only now are all attachment names known.
    for (size_t i = 0; i < setupAttachments.size(); ++i) {
        if (setupAttachments[i].empty()) continue;
        const int id = data.AttachmentNameId(setupAttachments[i]);
        if (id < 0)
            Fail(file + ": slot " + Quote(data.Slots()[i].name),
                 "attachment " + Quote(setupAttachments[i]) + " not found in any skin");
        data.SetSlotAttachment(static_cast<int>(i), id);
    }
}

void SkeletonJson::ReadSkin(const std::string& name, const json* attachments) {
    const std::string where = file + ": skin " + Quote(name);
    Skin skin(name);
    if (attachments && !attachments->is_null()) {
        for (const auto& [slotName, entries] : AsObject(*attachments, where).items()) {
            const int slot = data.FindSlot(slotName);
            if (slot < 0) Fail(where, "slot " + Quote(slotName) + " not found");
            const std::string slotWhere = where + ": slot " + Quote(slotName);
            for (const auto& [key, entry] : AsObject(entries, slotWhere).items()) {
                const int attachment = ReadAttachment(entry, key, slotWhere + ": attachment " + Quote(key));
                skin.Add(slot, data.InternAttachmentName(key), attachment);
            }
        }
    }
    skin.Finish();
    if (data.AddSkin(std::move(skin)) < 0) Fail(where, "appears twice");
}

int SkeletonJson::ReadAttachment(const json& entry, const std::string& key, const std::string& where) {
    AsObject(entry, where);
    const std::string type = Text(entry, "type", "region", where);
    if (type != "region") {
        static constexpr std::array<std::string_view, 6> kNotDrawn{"mesh", "linkedmesh", "boundingbox",
                                                                   "path", "point",      "clipping"};
        if (std::find(kNotDrawn.begin(), kNotDrawn.end(), type) == kNotDrawn.end())
            Fail(where, "unknown type " + Quote(type));
        Skip(type + " attachments");
        return Skin::kHidden;
    }
    RegionAttachment region;
    region.name = Text(entry, "name", key, where);
    region.picture = Text(entry, "path", region.name, where);
    region.x = Number(entry, "x", 0, where);
    region.y = Number(entry, "y", 0, where);
    region.rotation = Number(entry, "rotation", 0, where);
    region.scaleX = Number(entry, "scaleX", 1, where);
    region.scaleY = Number(entry, "scaleY", 1, where);
    region.width = Number(entry, "width", 32, where);
    region.height = Number(entry, "height", 32, where);
    region.color = ColorField(entry, "color", where, &kWhite);
    if (Field(entry, "sequence")) Skip("attachment sequences");
    // The picture is centred on (x, y): shift the unit square's centre to the origin first.
    region.local = Affine2D::TRS({region.x, region.y}, region.rotation,
                                 {region.scaleX * region.width, region.scaleY * region.height}) *
                   Affine2D{1, 0, 0, 1, -0.5f, -0.5f};
    return data.AddAttachment(std::move(region));
}

void SkeletonJson::ReadEvents(const json& root) {
    const json* events = Field(root, "events");
    if (!events) return;
    for (const auto& [name, entry] : AsObject(*events, file + ": events").items()) {
        const std::string where = file + ": event " + Quote(name);
        AsObject(entry, where);
        EventData event{name, Integer(entry, "int", 0, where), Number(entry, "float", 0, where),
                        Text(entry, "string", "", where)};
        if (Field(entry, "audio")) Skip("event audio");
        data.AddEvent(std::move(event));
    }
}

void SkeletonJson::ReadAnimations(const json& root) {
    const json* animations = Field(root, "animations");
    if (!animations) return;
    for (const auto& [name, entry] : AsObject(*animations, file + ": animations").items()) {
        const std::string where = file + ": animation " + Quote(name);
        Animation animation(name);
        for (const auto& [kind, value] : AsObject(entry, where).items()) {
            if (value.is_null()) continue;
            if (kind == "bones")
                ReadBoneTimelines(animation, value, where);
            else if (kind == "slots")
                ReadSlotTimelines(animation, value, where);
            else if (kind == "events")
                ReadEventKeys(animation, value, where);
            else if (kind == "drawOrder" || kind == "draworder")
                ReadDrawOrder(animation, value, where);
            else
                Skip(kind + " timelines");
        }
        animation.Finish();
        data.AddAnimation(std::move(animation));
    }
}

template <typename ReadValues>
Keyframes SkeletonJson::ReadKeyframes(const json& keys, int valueCount, bool angles, const std::string& where,
                                      ReadValues readValues) {
    AsList(keys, where);
    std::vector<float> times, values;
    std::array<float, 4> keyValues{};
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = KeyWhere(where, i);
        const json& key = AsObject(keys[i], at);
        times.push_back(KeyTime(key, times.empty() ? 0 : times.back(), i == 0, at));
        readValues(key, keyValues.data(), at);
        values.insert(values.end(), keyValues.begin(), keyValues.begin() + valueCount);
    }
    if (angles && major < 4) {
        // Older exports turn the short way between two keys: 350 to 10 passes through 0, not 180.
        // Unwrapping the keys once lets plain interpolation do that.
        for (size_t i = 1; i < times.size(); ++i) {
            const float turn = values[i] - values[i - 1];
            values[i] = values[i - 1] + (turn - 360 * std::round(turn / 360));
        }
    }
    Keyframes frames(valueCount);
    for (size_t i = 0; i < times.size(); ++i)
        frames.AddKey(times[i], std::span(values.data() + i * valueCount, valueCount));
    for (size_t i = 0; i + 1 < times.size(); ++i) ReadCurve(frames, i, keys[i], KeyWhere(where, i));
    return frames;
}

void SkeletonJson::ReadCurve(Keyframes& frames, size_t key, const json& entry, const std::string& where) {
    const json* curve = Field(entry, "curve");
    if (!curve) return;
    const std::string at = where + ": field \"curve\"";
    if (curve->is_string()) {
        const std::string name = curve->get<std::string>();
        if (name == "stepped")
            frames.SetStepped(key);
        else if (name != "linear")
            Fail(at, "is neither \"stepped\" nor \"linear\"");
        return;
    }
    const float t0 = frames.Time(key), t1 = frames.Time(key + 1);
    // Handles given as fractions of the segment's time and of each value's change.
    const auto fractions = [&](float cx1, float cy1, float cx2, float cy2) {
        for (int v = 0; v < frames.ValueCount(); ++v) {
            const float v0 = frames.Value(key, v), v1 = frames.Value(key + 1, v);
            frames.SetBezier(key, v, t0 + cx1 * (t1 - t0), v0 + cy1 * (v1 - v0), t0 + cx2 * (t1 - t0),
                             v0 + cy2 * (v1 - v0));
        }
    };
    if (curve->is_number()) {  // 3.8: "curve": cx1, "c2": cy1, "c3": cx2, "c4": cy2
        fractions(AsNumber(*curve, at), Number(entry, "c2", 0, where), Number(entry, "c3", 1, where),
                  Number(entry, "c4", 1, where));
        return;
    }
    if (!curve->is_array()) Fail(at, "is not a curve");
    std::vector<float> handles;
    for (const json& number : *curve) handles.push_back(AsNumber(number, at));
    if (major < 4) {
        if (handles.size() != 4) Fail(at, "has " + std::to_string(handles.size()) + " numbers, expected 4");
        fractions(handles[0], handles[1], handles[2], handles[3]);
        return;
    }
    const size_t expected = 4 * static_cast<size_t>(frames.ValueCount());
    if (handles.size() != expected)
        Fail(at, "has " + std::to_string(handles.size()) + " numbers, expected " + std::to_string(expected));
    for (int v = 0; v < frames.ValueCount(); ++v)
        frames.SetBezier(key, v, handles[4 * v], handles[4 * v + 1], handles[4 * v + 2], handles[4 * v + 3]);
}

void SkeletonJson::ReadBoneTimelines(Animation& animation, const json& bones, const std::string& where) {
    using P = Animation::BoneProperty;
    struct Kind {
        const char* name;
        P property;
        int values;  // 2: keys say "x" and "y"; 1: "value" (older rotations: "angle")
        float fallback;
    };
    static constexpr Kind kKinds[] = {
        {"rotate", P::Rotate, 1, 0},         {"translate", P::Translate, 2, 0},
        {"translatex", P::TranslateX, 1, 0}, {"translatey", P::TranslateY, 1, 0},
        {"scale", P::Scale, 2, 1},           {"scalex", P::ScaleX, 1, 1},
        {"scaley", P::ScaleY, 1, 1}};
    for (const auto& [boneName, timelines] : AsObject(bones, where + ": bones").items()) {
        const int bone = data.FindBone(boneName);
        if (bone < 0) Fail(where, "bone " + Quote(boneName) + " not found");
        const std::string boneWhere = where + ": bone " + Quote(boneName);
        for (const auto& [name, keys] : AsObject(timelines, boneWhere).items()) {
            const std::string& kindName = name;  // clang 14 cannot capture a structured binding
            const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [&](const Kind& k) { return kindName == k.name; });
            if (kind == std::end(kKinds)) {
                Skip("bone " + name + " timelines");
                continue;
            }
            const auto values = [kind](const json& key, float* out, const std::string& at) {
                if (kind->values == 2) {
                    out[0] = Number(key, "x", kind->fallback, at);
                    out[1] = Number(key, "y", kind->fallback, at);
                } else {
                    out[0] = Number(key, Field(key, "value") ? "value" : "angle", kind->fallback, at);
                }
            };
            Animation::BoneTimeline timeline{bone, kind->property,
                                             ReadKeyframes(keys, kind->values, kind->property == P::Rotate,
                                                           boneWhere + ": " + name, values)};
            if (timeline.keys.KeyCount() > 0) animation.Add(std::move(timeline));
        }
    }
}

void SkeletonJson::ReadSlotTimelines(Animation& animation, const json& slots, const std::string& where) {
    for (const auto& [slotName, timelines] : AsObject(slots, where + ": slots").items()) {
        const int slot = data.FindSlot(slotName);
        if (slot < 0) Fail(where, "slot " + Quote(slotName) + " not found");
        const std::string slotWhere = where + ": slot " + Quote(slotName);
        for (const auto& [kind, keys] : AsObject(timelines, slotWhere).items()) {
            const std::string at = slotWhere + ": " + kind;
            if (kind == "attachment") {
                Animation::AttachmentTimeline timeline{slot, {}, {}};
                AsList(keys, at);
                for (size_t i = 0; i < keys.size(); ++i) {
                    const std::string keyAt = KeyWhere(at, i);
                    const json& key = AsObject(keys[i], keyAt);
                    timeline.times.push_back(KeyTime(key, i ? timeline.times.back() : 0, i == 0, keyAt));
                    const std::string name = Text(key, "name", "", keyAt);
                    const int id = name.empty() ? -1 : data.AttachmentNameId(name);
                    if (!name.empty() && id < 0)
                        Fail(slotWhere, "attachment " + Quote(name) + " not found in any skin");
                    timeline.names.push_back(id);
                }
                if (!timeline.times.empty()) animation.Add(std::move(timeline));
                continue;
            }
            Animation::ColorTimeline timeline{slot, 0, Keyframes()};
            const auto channels = [](int first, int count) {
                return [first, count](const json& key, float* out, const std::string& w) {
                    const Color c = ColorField(key, "color", w, nullptr);
                    const float all[4] = {c.r, c.g, c.b, c.a};
                    std::copy(all + first, all + first + count, out);
                };
            };
            if (kind == "color" || kind == "rgba") {
                timeline.keys = ReadKeyframes(keys, 4, false, at, channels(0, 4));
            } else if (kind == "rgb") {
                timeline.keys = ReadKeyframes(keys, 3, false, at, channels(0, 3));
            } else if (kind == "alpha") {
                timeline.firstChannel = 3;
                timeline.keys =
                    ReadKeyframes(keys, 1, false, at, [](const json& key, float* out, const std::string& w) {
                        out[0] = Number(key, "value", 1, w);
                    });
            } else {
                Skip("slot " + kind + " timelines");
                continue;
            }
            if (timeline.keys.KeyCount() > 0) animation.Add(std::move(timeline));
        }
    }
}

void SkeletonJson::ReadEventKeys(Animation& animation, const json& keys, const std::string& where) {
    AsList(keys, where + ": events");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = KeyWhere(where + ": events", i);
        const json& key = AsObject(keys[i], at);
        const std::string name = RequiredText(key, "name", at);
        const int event = data.FindEvent(name);
        if (event < 0) Fail(where, "event " + Quote(name) + " not found");
        const EventData& defaults = data.Events()[event];
        animation.Add(Animation::EventKey{
            KeyTime(key, 0, true, at), event, name, Integer(key, "int", defaults.intValue, at),
            Number(key, "float", defaults.floatValue, at), Text(key, "string", defaults.stringValue, at)});
    }
}

void SkeletonJson::ReadDrawOrder(Animation& animation, const json& keys, const std::string& where) {
    const std::string listWhere = where + ": drawOrder";
    AsList(keys, listWhere);
    std::vector<int> order, unchanged;
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = KeyWhere(listWhere, i);
        const json& key = AsObject(keys[i], at);
        Animation::DrawOrderKey drawOrder{KeyTime(key, previous, i == 0, at), {}};
        previous = drawOrder.time;
        if (const json* offsets = Field(key, "offsets")) {
            AsList(*offsets, at + ": offsets");
            for (const json& offset : *offsets) {
                AsObject(offset, at + ": offsets");
                const std::string slotName = RequiredText(offset, "slot", at + ": offsets");
                const int slot = data.FindSlot(slotName);
                if (slot < 0) Fail(at, "slot " + Quote(slotName) + " not found");
                drawOrder.offsets.emplace_back(slot, Integer(offset, "offset", 0, at));
            }
        }
        if (!Skeleton::DrawOrderFromOffsets(drawOrder.offsets, static_cast<int>(data.Slots().size()), order,
                                            unchanged))
            Fail(at, "offsets are out of slot order or move a slot off the list or onto another");
        animation.Add(std::move(drawOrder));
    }
}

}  // namespace engine
