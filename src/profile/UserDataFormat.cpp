#include "profile/UserDataFormat.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "profile/UserDataStream.h"

namespace {
using engine::nrbf::ClassRecord;
using engine::nrbf::Document;
using engine::nrbf::FormatError;
using engine::nrbf::Value;

class Decoder {
public:
    explicit Decoder(const Document& doc) : doc_(doc) {}

    UserData Run() {
        const ClassRecord& root = Record(doc_.root, "UserData", "the root");
        UserData d;
        Member(root, "items", [&](const Value& v) {
            for (const auto& [key, count] : doc_.DictionaryEntries(v))
                d.items.emplace(Item(key), count.AsInt32());
        });
        Member(root, "heroes", [&](const Value& v) {
            for (const ClassRecord* c : Records(v, "UserHero")) d.heroes.push_back(Hero(*c));
        });
        Member(root, "heroIDs", [&](const Value& v) { d.heroIDs = Items(v); });
        Member(root, "tutCompleted", [&](const Value& v) { d.tutCompleted = v.AsBool(); });
        Member(root, "usingHero", [&](const Value& v) { d.usingHero = Item(v); });
        Member(root, "map", [&](const Value& v) { d.map = v.AsInt32(); });
        Member(root, "winCountMap", [&](const Value& v) {
            for (const auto& [key, wins] : doc_.DictionaryEntries(v))
                d.winCountMap.emplace(key.AsInt32(), wins.AsInt32());
        });
        Member(root, "doiHinh", [&](const Value& v) {
            if (v.IsNull()) return;
            const ClassRecord& c = Record(v, "DoiHinh", "doiHinh");
            Member(c, "quanIDs", [&](const Value& ids) { d.doiHinh.quanIDs = Items(ids); });
            Member(c, "quanSlots", [&](const Value& slots) {
                for (const ClassRecord* s : Records(slots, "int2")) d.doiHinh.quanSlots.push_back(Slot(*s));
            });
        });
        Member(root, "sessionCount", [&](const Value& v) { d.sessionCount = v.AsInt32(); });
        Member(root, "completedTutID", [&](const Value& v) {
            if (v.IsNull()) return;
            for (const Value& tut : doc_.ListItems(v)) d.completedTutID.push_back(tut.AsInt32());
        });
        Member(root, "_goldBuyMeele", [&](const Value& v) { d._goldBuyMeele = v.AsInt32(); });
        Member(root, "_goldBuyRange", [&](const Value& v) { d._goldBuyRange = v.AsInt32(); });
        Member(root, "_mapIndex", [&](const Value& v) { d._mapIndex = v.AsInt32(); });
        Member(root, "_spriteBossIndex", [&](const Value& v) { d._spriteBossIndex = v.AsInt32(); });
        Member(root, "thuaSlotRangeAds", [&](const Value& v) { d.thuaSlotRangeAds = v.AsInt32(); });
        Member(root, "thuaSlotMeeleAds", [&](const Value& v) { d.thuaSlotMeeleAds = v.AsInt32(); });
        Member(root, "isWatchAdsBuyUnit", [&](const Value& v) { d.isWatchAdsBuyUnit = v.AsBool(); });
        Member(root, "_usingSkill", [&](const Value& v) { d._usingSkill = Item(v); });
        Member(root, "skills", [&](const Value& v) {
            for (const ClassRecord* c : Records(v, "UserSkill")) d.skills.push_back(Skill(*c));
        });
        Member(root, "nextSkill", [&](const Value& v) { d.nextSkill = v.AsInt32(); });
        Member(root, "isOpenPopupCard", [&](const Value& v) { d.isOpenPopupCard = v.AsBool(); });
        return d;
    }

private:
    // Runs read on the member's value when the record has the member; names the member in errors.
    template <class Read>
    void Member(const ClassRecord& c, std::string_view name, Read read) const {
        const Value* v = c.Find(name);
        if (!v) return;
        try {
            read(*v);
        } catch (const FormatError& e) {
            throw FormatError(c.name + "." + std::string(name) + ": " + e.what());
        }
    }

    const ClassRecord& Record(const Value& v, std::string_view className, std::string_view what) const {
        if (v.IsNull()) throw FormatError(std::string(what) + " is null, expected " + std::string(className));
        const ClassRecord& c = doc_.Class(v);
        if (c.name != className)
            throw FormatError(std::string(what) + " is a " + c.name + ", expected " + std::string(className));
        return c;
    }

    // The records of a list; null entries (never written by the game) are skipped.
    std::vector<const ClassRecord*> Records(const Value& list, std::string_view className) const {
        std::vector<const ClassRecord*> records;
        if (list.IsNull()) return records;
        const std::vector<Value> entries = doc_.ListItems(list);
        records.reserve(entries.size());
        for (const Value& entry : entries)
            if (!entry.IsNull()) records.push_back(&Record(entry, className, "an entry"));
        return records;
    }

    ItemID Item(const Value& v) const {
        const ClassRecord& c = Record(v, "ItemID", "the value");
        const Value& number = c.Get("value__");
        return static_cast<ItemID>(number.AsInt32());
    }

    std::vector<ItemID> Items(const Value& list) const {
        std::vector<ItemID> ids;
        if (list.IsNull()) return ids;
        const std::vector<Value> entries = doc_.ListItems(list);
        ids.reserve(entries.size());
        for (const Value& entry : entries) ids.push_back(Item(entry));
        return ids;
    }

    int2 Slot(const ClassRecord& c) const {
        int2 slot;
        Member(c, "x", [&](const Value& v) { slot.x = v.AsInt32(); });
        Member(c, "y", [&](const Value& v) { slot.y = v.AsInt32(); });
        return slot;
    }

    UserHero Hero(const ClassRecord& c) const {
        UserHero h;
        Member(c, "id", [&](const Value& v) { h.id = Item(v); });
        Member(c, "unlocked", [&](const Value& v) { h.unlocked = v.AsBool(); });
        Member(c, "videoUnlock", [&](const Value& v) { h.videoUnlock = v.AsInt32(); });
        Member(c, "level", [&](const Value& v) { h.level = v.AsInt32(); });
        Member(c, "curMaxLevel", [&](const Value& v) { h.curMaxLevel = v.AsInt32(); });
        Member(c, "upStarCount", [&](const Value& v) { h.upStarCount = v.AsInt32(); });
        Member(c, "enemyLevelUpCount", [&](const Value& v) { h.enemyLevelUpCount = v.AsInt32(); });
        return h;
    }

    UserSkill Skill(const ClassRecord& c) const {
        UserSkill s;
        Member(c, "id", [&](const Value& v) { s.id = Item(v); });
        Member(c, "unlocked", [&](const Value& v) { s.unlocked = v.AsBool(); });
        Member(c, "oneTimeUnlock", [&](const Value& v) { s.oneTimeUnlock = v.AsBool(); });
        Member(c, "skillNext", [&](const Value& v) { s.skillNext = v.AsInt32(); });
        Member(c, "adsWatched", [&](const Value& v) { s.adsWatched = v.AsInt32(); });
        Member(c, "currentLevel", [&](const Value& v) { s.currentLevel = v.AsInt32(); });
        Member(c, "goldUpgrade", [&](const Value& v) { s.goldUpgrade = v.AsInt32(); });
        return s;
    }

    const Document& doc_;
};
}  // namespace

std::vector<std::uint8_t> UserDataFormat::Encode(const UserData& data) {
    return UserDataStream::Encode(data);
}

UserData UserDataFormat::Decode(std::span<const std::uint8_t> bytes) {
    // The game's own saves take the direct path; anything else goes through the generic reader.
    if (std::optional<UserData> own = UserDataStream::TryDecode(bytes)) return std::move(*own);
    return Decode(engine::nrbf::Reader::ReadStream(bytes).document);
}

UserData UserDataFormat::Decode(const Document& doc) { return Decoder(doc).Run(); }
