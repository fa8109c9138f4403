#pragma once
// Appends the format's little-endian integers, length-prefixed strings and untyped primitive values to
// a byte buffer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/nrbf/Value.h"

namespace engine::nrbf {

class ByteWriter {
public:
    void U8(uint8_t b) { bytes_.push_back(b); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    // LengthPrefixedString: 7-bit encoded byte length, then the bytes.
    void String(std::string_view s);
    // A primitive value without its type byte; throws std::invalid_argument for null and references.
    void Primitive(const Value& v);

    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    void Fixed(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace engine::nrbf
