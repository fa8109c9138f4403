#pragma once
// A decoded MS-NRBF stream as a graph: the objects and arrays (nodes, in the order the stream first
// holds them), the root value, and the libraries the stream named. Values reach other nodes only by
// Ref, so cycles in the stream stay cycles of indices.
//
// The reading helpers below turn the runtime's standard shapes back into plain sequences for code
// that maps a game record from the tree: List`1 (the first _size entries of _items), Dictionary`2
// (its KeyValuePairs, absent when the map never held an entry) and enumeration values (value__).
// Each throws FormatError naming what did not fit.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/nrbf/MethodMessage.h"
#include "engine/nrbf/Node.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

class Document {
public:
    struct Library {
        int32_t id = 0;
        std::string name;
    };

    Value root;
    int32_t headerId = -1;
    std::optional<MethodMessage> message;
    std::vector<Node> nodes;
    // Libraries read from a stream, so that writing the tree back keeps their ids.
    std::vector<Library> libraries;

    Ref Add(Node node);
    const Node& Get(Ref ref) const;
    Node& Get(Ref ref);

    // The object a value refers to; throws when the value is not a reference to an object.
    const ClassRecord& Class(const Value& value) const;
    // nullptr for a null value; throws for anything else that is not a reference to an object.
    const ClassRecord* FindClass(const Value& value) const;
    const ArrayRecord& Array(const Value& value) const;
    const ClassRecord& RootClass() const { return Class(root); }

    std::vector<Value> ListItems(const Value& list) const;
    std::vector<std::pair<Value, Value>> DictionaryEntries(const Value& dictionary) const;
    int32_t EnumValue(const Value& value) const;
};

}  // namespace engine::nrbf
