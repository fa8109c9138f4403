/*
 * Converts the shop state to and from its binary record stream. Both directions share the record
 * names below, and decoding looks members up by the same names that encoding declares, so a change
 * on one side alone would break reading back.
 */
#include "profile/UserShopDataFormat.h"

#include <string>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/StoredMember.h"
#include "profile/UserShopData.h"

namespace {
using namespace engine::nrbf;

constexpr std::string_view kLibrary = "Assembly-CSharp";
constexpr std::string_view kRoot = "UserShopData";
constexpr std::string_view kEntry = "UserShopItem";
}  // namespace

std::vector<std::uint8_t> UserShopDataFormat::Encode(const UserShopData& data) {
    Writer w;
    const ClassType id = Writer::Enum("ItemID", kLibrary);
    const ClassType entry = Writer::Class(std::string(kEntry), kLibrary, {{"id", id}});
    // The values given to New further down are positional: they must follow the order of the
    // members declared here, the video count first and the list second.
    const ClassType root = Writer::Class(
        std::string(kRoot), kLibrary,
        {{"adsWatchToday", TypeRef::Int32()}, {"listUserShopItem", StandardTypes::List(entry)}});
    std::vector<Value> items;
    items.reserve(data.listUserShopItem.size());
    for (const UserShopItem& item : data.listUserShopItem)
        items.push_back(w.New(entry, {w.EnumValue(id, static_cast<std::int32_t>(item.id))}));
    return w.Finish(w.New(root, {data.adsWatchToday, w.List(entry, std::move(items))}));
}

UserShopData UserShopDataFormat::Decode(std::span<const std::uint8_t> bytes) {
    // The document is kept in a local because root refers to a record inside it and the enum
    // lookups below still need it.
    const Document doc = Reader::ReadStream(bytes).document;
    const ClassRecord& root = StoredRoot(doc, kRoot);
    UserShopData data;
    ReadStoredMember(root, "adsWatchToday", [&](const Value& v) { data.adsWatchToday = v.AsInt32(); });
    ReadStoredMember(root, "listUserShopItem", [&](const Value& list) {
        ForEachStoredEntry(doc, list, kEntry, [&](const ClassRecord& record) {
            UserShopItem item;
            ReadStoredMember(record, "id",
                             [&](const Value& v) { item.id = static_cast<ItemID>(doc.EnumValue(v)); });
            data.listUserShopItem.push_back(item);
        });
    });
    // Values are returned as stored, with no range check or filling in of packs; that is left to
    // UserShopData::Repair.
    return data;
}
