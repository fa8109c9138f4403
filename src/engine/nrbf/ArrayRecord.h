#pragma once
// An array of an NRBF tree. `form` is the record that carries it: the three compact single-dimension
// records, or BinaryArray with its shape (single, jagged, rectangular, each optionally with lower
// bounds). Elements of a rectangular array are in row-major order; a jagged array's elements are
// references to its inner arrays.
#include <cstdint>
#include <vector>

#include "engine/nrbf/Enums.h"
#include "engine/nrbf/MemberType.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

struct ArrayRecord {
    enum class Form : uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

    Form form = Form::Binary;
    BinaryArrayType shape = BinaryArrayType::Single;  // Binary only
    std::vector<int32_t> lengths;                     // one per dimension
    std::vector<int32_t> lowerBounds;                 // the offset shapes only
    MemberType element;
    std::vector<Value> elements;
};

}  // namespace engine::nrbf
