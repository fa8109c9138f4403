#pragma once
// A bounds-checked little-endian cursor over untrusted bytes. Every read names what it expected, so
// that a short stream fails as "offset 12: expected the root id (4 bytes), found the end of the stream".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Offset() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // Throws unless n more bytes are there.
    void Need(size_t n, std::string_view what) const;
    uint8_t Peek(std::string_view what) const;

    uint8_t U8(std::string_view what);
    int32_t I32(std::string_view what);
    uint32_t U32(std::string_view what) { return static_cast<uint32_t>(I32(what)); }
    uint64_t U64(std::string_view what);
    // LengthPrefixedString: a 7-bit encoded length of at most 5 bytes, then that many UTF-8 bytes.
    std::string String(std::string_view what);
    // One value of a primitive type as the format encodes it untyped.
    Value Primitive(PrimitiveType type);

    // "0x4F": how error messages show a byte.
    static std::string Hex(uint8_t b);

    [[noreturn]] void Fail(size_t offset, const std::string& cause) const {
        throw FormatError(offset, cause);
    }

private:
    template <class T>
    T Fixed(std::string_view what);
    Char ReadChar();
    Decimal ReadDecimal();

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace engine::nrbf
