/*
 * Converts the store's receipts to and from a stream of typed records. Encode declares the record
 * types from the inside out, builds each receipt with its list of rewards, and finishes with a
 * root that holds the next order number and the receipts. Decode walks the same nesting, checking
 * each record's type name through Expect and reading members by name. A wrong type or state throws
 * FormatError, so the caller never gets a partly filled result.
 */
#include "services/StoreReceiptFormat.h"

#include <string>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/StoredMember.h"

namespace MyGame {

namespace {
using namespace engine::nrbf;

constexpr std::string_view kLibrary = "Assembly-CSharp";
// These names are written into the stream and compared on reading; changing one makes Decode
// refuse files saved before.
constexpr std::string_view kRoot = "StoreReceipts";
constexpr std::string_view kReceipt = "StoreReceipt";
constexpr std::string_view kReward = "StoreReward";

// Returns the record behind `value` if it has the expected type name. A null or a value that is no
// class record is reported as "null". The reference points into `doc`, which must outlive it.
const ClassRecord& Expect(const Document& doc, const Value& value, std::string_view name) {
    const ClassRecord* record = doc.FindClass(value);
    if (!record || record->name != name)
        throw FormatError("a record is " + (record ? record->name : std::string("null")) + ", expected " +
                          std::string(name));
    return *record;
}
}  // namespace

std::vector<std::uint8_t> StoreReceiptFormat::Encode(const StoreReceipts& data) {
    Writer w;
    const ClassType id = Writer::Enum("ItemID", kLibrary);
    const ClassType reward =
        Writer::Class(std::string(kReward), kLibrary, {{"id", id}, {"value", TypeRef::Int32()}});
    // The values given to w.New for a receipt follow this member order. settleAt and countBefore
    // are both 64-bit, so swapping them there would go unnoticed by their types.
    const ClassType receipt = Writer::Class(std::string(kReceipt), kLibrary,
                                            {{"orderId", TypeRef::String()},
                                             {"productId", TypeRef::String()},
                                             {"pack", id},
                                             {"state", TypeRef::Int32()},
                                             {"settleAt", TypeRef::Int64()},
                                             {"settlesBought", TypeRef::Boolean()},
                                             {"countBefore", TypeRef::Int64()},
                                             {"rewards", StandardTypes::List(reward)}});
    const ClassType root =
        Writer::Class(std::string(kRoot), kLibrary,
                      {{"nextOrder", TypeRef::Int32()}, {"receipts", StandardTypes::List(receipt)}});
    std::vector<Value> items;
    items.reserve(data.receipts.size());
    for (const StoreReceipt& r : data.receipts) {
        std::vector<Value> rewards;
        for (const ItemValue& v : r.rewards)
            rewards.push_back(w.New(reward, {w.EnumValue(id, static_cast<std::int32_t>(v.item)), v.value}));
        items.push_back(
            w.New(receipt, {r.orderId, r.productId, w.EnumValue(id, static_cast<std::int32_t>(r.pack)),
                            static_cast<std::int32_t>(r.state), r.settleAt, r.settlesBought, r.countBefore,
                            w.List(reward, std::move(rewards))}));
    }
    // An empty store still writes a root with an empty list and its next order number.
    return w.Finish(w.New(root, {data.nextOrder, w.List(receipt, std::move(items))}));
}

StoreReceipts StoreReceiptFormat::Decode(std::span<const std::uint8_t> bytes) {
    const Document doc = Reader::ReadStream(bytes).document;
    const ClassRecord& root = Expect(doc, doc.root, kRoot);
    StoreReceipts data;
    ReadStoredMember(root, "nextOrder", [&](const Value& v) { data.nextOrder = v.AsInt32(); });
    ReadStoredMember(root, "receipts", [&](const Value& list) {
        // A null list counts as no receipts, not as damage.
        if (list.IsNull()) return;
        for (const Value& item : doc.ListItems(list)) {
            const ClassRecord& record = Expect(doc, item, kReceipt);
            StoreReceipt r;
            ReadStoredMember(record, "orderId", [&](const Value& v) { r.orderId = v.AsString(); });
            ReadStoredMember(record, "productId", [&](const Value& v) { r.productId = v.AsString(); });
            ReadStoredMember(record, "pack",
                             [&](const Value& v) { r.pack = static_cast<ItemID>(doc.EnumValue(v)); });
            ReadStoredMember(record, "state", [&](const Value& v) {
                const std::int32_t state = v.AsInt32();
                // Checked before the cast, so that only 0 to 4 become a State; a stored 5 throws.
                // Failed has to stay the highest value for this bound to hold.
                if (state < 0 || state > static_cast<std::int32_t>(StoreReceipt::State::Failed))
                    throw FormatError("a receipt's state is " + std::to_string(state));
                r.state = static_cast<StoreReceipt::State>(state);
            });
            ReadStoredMember(record, "settleAt", [&](const Value& v) { r.settleAt = v.AsInt64(); });
            ReadStoredMember(record, "settlesBought", [&](const Value& v) { r.settlesBought = v.AsBool(); });
            ReadStoredMember(record, "countBefore", [&](const Value& v) { r.countBefore = v.AsInt64(); });
            ReadStoredMember(record, "rewards", [&](const Value& rewards) {
                // As with the receipts, a null list leaves the rewards empty.
                if (rewards.IsNull()) return;
                for (const Value& entry : doc.ListItems(rewards)) {
                    const ClassRecord& reward = Expect(doc, entry, kReward);
                    ItemValue v;
                    ReadStoredMember(reward, "id",
                                     [&](const Value& x) { v.item = static_cast<ItemID>(doc.EnumValue(x)); });
                    ReadStoredMember(reward, "value", [&](const Value& x) { v.value = x.AsInt32(); });
                    r.rewards.push_back(v);
                }
            });
            // Moved in last, once its members are read; `r` is made anew for the next item, so
            // nothing carries over between receipts.
            data.receipts.push_back(std::move(r));
        }
    });
    return data;
}

}  // namespace MyGame
