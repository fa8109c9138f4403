#include "engine/nrbf/Document.h"

#include <algorithm>

#include "engine/nrbf/FormatError.h"

namespace engine::nrbf {

Ref Document::Add(Node node) {
    nodes.push_back(std::move(node));
    return Ref{static_cast<uint32_t>(nodes.size() - 1)};
}

const Node& Document::Get(Ref ref) const {
    if (ref.node >= nodes.size())
        throw FormatError("reference to node " + std::to_string(ref.node) + " of " +
                          std::to_string(nodes.size()));
    return nodes[ref.node];
}

Node& Document::Get(Ref ref) { return const_cast<Node&>(static_cast<const Document*>(this)->Get(ref)); }

const ClassRecord& Document::Class(const Value& value) const {
    const Node& node = Get(value.As<Ref>());
    if (const ClassRecord* c = node.Class()) return *c;
    throw FormatError("expected an object, found an array");
}

const ClassRecord* Document::FindClass(const Value& value) const {
    return value.IsNull() ? nullptr : &Class(value);
}

const ArrayRecord& Document::Array(const Value& value) const {
    const Node& node = Get(value.As<Ref>());
    if (const ArrayRecord* a = node.Array()) return *a;
    throw FormatError("expected an array, found an object of " + node.Class()->name);
}

std::vector<Value> Document::ListItems(const Value& list) const {
    const ClassRecord& record = Class(list);
    const int32_t size = record.Get("_size").AsInt32();
    const Value& items = record.Get("_items");
    if (items.IsNull()) {
        if (size == 0) return {};
        throw FormatError(record.name + ": _size " + std::to_string(size) + " with no _items");
    }
    const ArrayRecord& array = Array(items);
    if (size < 0 || static_cast<size_t>(size) > array.elements.size())
        throw FormatError(record.name + ": _size " + std::to_string(size) + " outside _items of " +
                          std::to_string(array.elements.size()));
    return {array.elements.begin(), array.elements.begin() + size};
}

std::vector<std::pair<Value, Value>> Document::DictionaryEntries(const Value& dictionary) const {
    const ClassRecord& record = Class(dictionary);
    std::vector<std::pair<Value, Value>> entries;
    const Value* pairs = record.Find("KeyValuePairs");
    if (!pairs || pairs->IsNull()) return entries;
    const ArrayRecord& array = Array(*pairs);
    entries.reserve(array.elements.size());
    for (const Value& element : array.elements) {
        const ClassRecord& pair = Class(element);
        entries.emplace_back(pair.Get("key"), pair.Get("value"));
    }
    return entries;
}

int32_t Document::EnumValue(const Value& value) const {
    const ClassRecord& record = Class(value);
    const Value& v = record.Get("value__");
    if (const int32_t* i = v.If<int32_t>()) return *i;
    throw FormatError(record.name + ".value__: expected Int32, found " + std::string(v.KindName()));
}

}  // namespace engine::nrbf
