#pragma once
// An object or array of a Document. `id` is its object id in the stream (0 for a node built in memory:
// the writer numbers it). `inlined` nodes are written where they are first referenced, the way the
// runtime writes value types (structs, enumeration values, key/value pairs); the others are written
// after the record that references them.
#include <cstdint>
#include <variant>

#include "engine/nrbf/ArrayRecord.h"
#include "engine/nrbf/ClassRecord.h"

namespace engine::nrbf {

struct Node {
    int32_t id = 0;
    bool inlined = false;
    std::variant<ClassRecord, ArrayRecord> record;

    const ClassRecord* Class() const { return std::get_if<ClassRecord>(&record); }
    const ArrayRecord* Array() const { return std::get_if<ArrayRecord>(&record); }
    ClassRecord* Class() { return std::get_if<ClassRecord>(&record); }
    ArrayRecord* Array() { return std::get_if<ArrayRecord>(&record); }
};

}  // namespace engine::nrbf
