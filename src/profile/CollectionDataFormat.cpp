#include "profile/CollectionDataFormat.h"

#include <string>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/CollectionData.h"
#include "profile/StoredMember.h"

namespace {
using namespace engine::nrbf;

constexpr std::string_view kLibrary = "Assembly-CSharp";
constexpr std::string_view kRoot = "CollectionData";
constexpr std::string_view kEntry = "UserCollection";
}  // namespace

std::vector<std::uint8_t> CollectionDataFormat::Encode(const CollectionData& data) {
    Writer w;
    const ClassType id = Writer::Enum("ItemID", kLibrary);
    const ClassType entry =
        Writer::Class(std::string(kEntry), kLibrary, {{"id", id}, {"isClaimed", TypeRef::Boolean()}});
    const ClassType root =
        Writer::Class(std::string(kRoot), kLibrary, {{"userCollections", StandardTypes::List(entry)}});
    std::vector<Value> items;
    items.reserve(data.userCollections.size());
    for (const UserCollection& c : data.userCollections)
        items.push_back(w.New(entry, {w.EnumValue(id, static_cast<std::int32_t>(c.id)), c.isClaimed}));
    return w.Finish(w.New(root, {w.List(entry, std::move(items))}));
}

CollectionData CollectionDataFormat::Decode(std::span<const std::uint8_t> bytes) {
    const Document doc = Reader::ReadStream(bytes).document;
    const ClassRecord& root = StoredRoot(doc, kRoot);
    CollectionData data;
    ReadStoredMember(root, "userCollections", [&](const Value& list) {
        ForEachStoredEntry(doc, list, kEntry, [&](const ClassRecord& record) {
            UserCollection c;
            ReadStoredMember(record, "id",
                             [&](const Value& v) { c.id = static_cast<ItemID>(doc.EnumValue(v)); });
            ReadStoredMember(record, "isClaimed", [&](const Value& v) { c.isClaimed = v.AsBool(); });
            data.userCollections.push_back(c);
        });
    });
    return data;
}
