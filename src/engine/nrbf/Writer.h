#pragma once
// Encodes a Document as an MS-NRBF stream the way .NET's BinaryFormatter writes one, and builds such
// documents for game records. Like the runtime, it writes class records with member names and types,
// each library once before its first use, the first record of a class in full and later ones as
// ClassWithId, strings and value types (structs, enumeration values, key/value pairs) where they are
// first referenced, other objects and arrays after the record that references them (in the order
// referenced), and runs of nulls in arrays as one record. Object ids are the nodes' own ids, or
// numbered the runtime's way (one counter for objects, strings and libraries; value types negative)
// for nodes built here; a document read from a stream therefore writes back to the same bytes.
//
//     Writer w;
//     const ClassType itemId = Writer::Enum("ItemID", "Assembly-CSharp");
//     const ClassType hero = Writer::Class("UserHero", "Assembly-CSharp",
//                                          {{"id", itemId}, {"level", TypeRef::Int32()}});
//     Value heroes = w.List(hero, {w.New(hero, {w.EnumValue(itemId, 1400), 3})});
//     std::vector<uint8_t> bytes = w.Finish(w.New(profile, {heroes, ...}));
//
// A tree that does not fit its own declarations (a Boolean in an Int32 member, a dangling Ref, a
// member count unlike the layout) throws std::invalid_argument.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nrbf/ClassType.h"
#include "engine/nrbf/Document.h"

namespace engine::nrbf {

struct ListShape {
    int32_t capacity = -1;  // -1: what Adds from empty leave (StandardTypes::ListCapacity)
    int32_t version = -1;   // -1: the item count (one Add each)
};

struct DictionaryShape {
    int32_t version = -1;   // -1: the entry count
    int32_t hashSize = -1;  // -1: StandardTypes::HashSize of the entry count
};

class Writer {
public:
    static ClassType Class(std::string name, std::string_view library, std::vector<Field> fields);
    static ClassType Struct(std::string name, std::string_view library, std::vector<Field> fields);
    // An Int32 enumeration: records of its class with the one member value__.
    static ClassType Enum(std::string name, std::string_view library);

    // An instance of `type`, one value per field in order.
    Value New(const ClassType& type, std::vector<Value> values);
    Value EnumValue(const ClassType& type, int32_t value);
    // A single-dimension array in the record the runtime uses for its element type.
    Value Array(const TypeRef& element, std::vector<Value> items);
    Value List(const TypeRef& element, std::vector<Value> items, ListShape shape = {});
    Value Dictionary(const TypeRef& key, const TypeRef& value,
                     const std::vector<std::pair<Value, Value>>& entries, DictionaryShape shape = {});

    Document& document() { return doc_; }
    // Makes `root` the root object and encodes the document.
    std::vector<uint8_t> Finish(Value root);

    static std::vector<uint8_t> Write(const Document& doc);

private:
    Document doc_;
    // Objects the runtime shares: the empty array of each List<T> element type and the comparer of
    // each dictionary key type.
    std::map<std::string, Value> shared_;
};

}  // namespace engine::nrbf
