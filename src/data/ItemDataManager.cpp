#include "data/ItemDataManager.h"

#include <algorithm>
#include <charconv>
#include <set>

#include <nlohmann/json.hpp>

#include "data/ContentRecord.h"
#include "data/SharedContent.h"
#include "engine/core/Assets.h"

namespace {

using Json = nlohmann::json;

float NotNegative(ContentRecord& in, std::string_view field, float fallback) {
    const float value = in.Float(field, fallback);
    if (value < 0) in.Fail(field, "must not be negative: " + std::to_string(value));
    return value;
}

float AboveZero(ContentRecord& in, std::string_view field, float fallback) {
    const float value = in.Float(field, fallback);
    if (!(value > 0)) in.Fail(field, "must be above 0, not " + std::to_string(value));
    return value;
}

std::uint32_t Colour(ContentRecord& in, std::string_view field, std::uint32_t fallback) {
    const Json* value = in.Find(field);
    if (!value) return fallback;
    const std::string text = in.Reader().StringOf(*value, in.Entry(), field);
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    if (text.size() != 7 || text[0] != '#' || std::from_chars(text.data() + 1, end, rgb, 16).ptr != end)
        in.Fail(field, "must be a colour written #RRGGBB, not \"" + text + "\"");
    return rgb;
}

// Eased between its keys: a swing leaves and meets them gently.
engine::AnimationCurve ReadCurve(ContentRecord& in, std::string_view field) {
    engine::AnimationCurve curve{{}, true};
    const Json& keys = in.ListOrEmpty(field);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ContentRecord key(in.Reader(), keys[i], in.Nested(field, i));
        const engine::AnimationCurve::Key read{key.Float("time"), key.Float("value")};
        if (!curve.keys.empty() && !(read.time > curve.keys.back().time))
            key.Fail("time", "must be later than the key before it");
        curve.keys.push_back(read);
    }
    return curve;
}

ProjectileData ReadProjectile(ContentRecord& in) {
    ProjectileData data;
    data.id = in.Item("id");
    in.SetEntry(in.Entry() + " " + ToString(data.id));
    data.kind = in.Enum("class", kProjectileClassNames, ProjectileClass::Bullet);
    data.speed = NotNegative(in, "speed", data.speed);
    data.liveTime = NotNegative(in, "liveTime", data.liveTime);
    // A shot that misses, a rocket that arrives too late and a blast all end with their lifetime.
    if (data.kind != ProjectileClass::LaserLineRender && !(data.liveTime > 0))
        in.Fail("liveTime", "must be above 0: a projectile of class " + std::string(ToString(data.kind)) +
                                " that touches nothing would never go back to its pool");
    data.radius = AboveZero(in, "radius", data.radius);
    data.size = AboveZero(in, "size", data.size);
    data.picture = in.String("picture", "");
    data.sounds = in.Strings("sounds");
    data.noiseCurve = ReadCurve(in, "noiseCurve");
    data.minNoiseX = in.Float("minNoiseX", data.minNoiseX);
    data.minNoiseY = in.Float("minNoiseY", data.minNoiseY);
    data.maxNoiseX = in.Float("maxNoiseX", data.maxNoiseX);
    data.maxNoiseY = in.Float("maxNoiseY", data.maxNoiseY);
    data.width = AboveZero(in, "width", data.width);
    data.color = Colour(in, "color", data.color);
    data.glowColor = Colour(in, "glowColor", data.glowColor);
    data.turnSpeed = NotNegative(in, "turnSpeed", data.turnSpeed);
    data.explosionRadius = NotNegative(in, "explosionRadius", data.explosionRadius);
    return data;
}

EffectData ReadEffect(ContentRecord& in) {
    EffectData data;
    data.id = in.Item("id");
    in.SetEntry(in.Entry() + " " + ToString(data.id));
    data.liveTime = AboveZero(in, "liveTime", data.liveTime);
    data.size = AboveZero(in, "size", data.size);
    data.picture = in.String("picture", "");
    data.growFrom = NotNegative(in, "growFrom", data.growFrom);
    data.growTo = NotNegative(in, "growTo", data.growTo);
    data.spin = in.Float("spin", data.spin);
    data.fade = in.Bool("fade", data.fade);
    data.sounds = in.Strings("sounds");
    return data;
}

template <class Record>
std::vector<Record> ReadList(ContentRecord& file, std::string_view field, Record (*readOne)(ContentRecord&)) {
    const Json& list = file.ListOrEmpty(field);
    std::vector<Record> records;
    records.reserve(list.size());
    std::set<ItemID> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ContentRecord in(file.Reader(), list[i], file.Nested(field, i));
        Record record = readOne(in);
        if (!seen.insert(record.id).second) in.Fail("id", "is listed twice");
        records.push_back(std::move(record));
    }
    return records;
}

template <class Record>
const Record* FindIn(const std::vector<Record>& list, ItemID id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const Record& r) { return r.id == id; });
    return it != list.end() ? &*it : nullptr;
}

}  // namespace

const ItemDataManager& ItemDataManager::Instance() { return SharedContent<ItemDataManager>::Get().registry; }
const std::string& ItemDataManager::LoadError() { return SharedContent<ItemDataManager>::Get().error; }

ItemDataManager ItemDataManager::Load(std::string_view resource) {
    return FromJson(engine::Assets::ReadJson(resource), engine::Assets::Resolve(resource).string());
}

ItemDataManager ItemDataManager::FromJson(const nlohmann::json& json, const std::string& file) {
    const ContentReader reader(file);
    ContentRecord in(reader, json, "");
    ItemDataManager manager;
    manager.projectiles = ReadList<ProjectileData>(in, "projectiles", ReadProjectile);
    manager.effects = ReadList<EffectData>(in, "effects", ReadEffect);
    return manager;
}

const ProjectileData* ItemDataManager::FindProjectile(ItemID id) const { return FindIn(projectiles, id); }
const EffectData* ItemDataManager::FindEffect(ItemID id) const { return FindIn(effects, id); }

ProjectileData ItemDataManager::Projectile(ItemID id) const {
    if (const ProjectileData* found = FindProjectile(id)) return *found;
    ProjectileData defaults;
    defaults.id = id;
    return defaults;
}

EffectData ItemDataManager::Effect(ItemID id) const {
    if (const EffectData* found = FindEffect(id)) return *found;
    EffectData defaults;
    defaults.id = id;
    return defaults;
}
