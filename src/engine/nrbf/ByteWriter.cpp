#include "engine/nrbf/ByteWriter.h"

#include <bit>
#include <stdexcept>

namespace engine::nrbf {

void ByteWriter::String(std::string_view s) {
    if (s.size() > 0x7FFFFFFF) throw std::invalid_argument("string longer than 2^31 - 1 bytes");
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        bytes_.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ByteWriter::Primitive(const Value& v) {
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                U8(x ? 1 : 0);
            else if constexpr (std::is_integral_v<T>)
                Fixed(static_cast<std::make_unsigned_t<T>>(x), sizeof(T));
            else if constexpr (std::is_same_v<T, float>)
                Fixed(std::bit_cast<uint32_t>(x), 4);
            else if constexpr (std::is_same_v<T, double>)
                Fixed(std::bit_cast<uint64_t>(x), 8);
            else if constexpr (std::is_same_v<T, Char>) {
                const uint32_t c = x.code;
                if (c >= 0xD800 && c <= 0xDFFF) throw std::invalid_argument("Char holds a lone surrogate");
                if (c < 0x80) {
                    U8(static_cast<uint8_t>(c));
                } else if (c < 0x800) {
                    U8(static_cast<uint8_t>(0xC0 | (c >> 6)));
                    U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
                } else {
                    U8(static_cast<uint8_t>(0xE0 | (c >> 12)));
                    U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                    U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
                }
            } else if constexpr (std::is_same_v<T, Decimal>)
                String(x.text);
            else if constexpr (std::is_same_v<T, DateTime>)
                U64((static_cast<uint64_t>(x.ticks) & 0x3FFFFFFFFFFFFFFFull) |
                    (static_cast<uint64_t>(x.kind & 3) << 62));
            else if constexpr (std::is_same_v<T, TimeSpan>)
                Fixed(static_cast<uint64_t>(x.ticks), 8);
            else if constexpr (std::is_same_v<T, engine::nrbf::String>)
                String(x.text);
            else if constexpr (std::is_same_v<T, Null>) {
            } else
                throw std::invalid_argument("a reference has no primitive encoding");
        },
        v.data());
}

}  // namespace engine::nrbf
