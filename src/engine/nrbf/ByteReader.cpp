#include "engine/nrbf/ByteReader.h"

#include <bit>
#include <type_traits>

namespace engine::nrbf {

namespace {
// DateTime.MaxValue.Ticks: larger tick counts make the runtime reject the stream.
constexpr int64_t kMaxTicks = 3155378975999999999;

bool IsDecimalText(std::string_view t) {
    size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    return digits > 0 && i == t.size();
}
}  // namespace

std::string ByteReader::Hex(uint8_t b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

void ByteReader::Need(size_t n, std::string_view what) const {
    if (Remaining() < n)
        Fail(pos_, "expected " + std::string(what) + " (" + std::to_string(n) + " bytes), found " +
                       (AtEnd() ? std::string("the end of the stream")
                                : "only " + std::to_string(Remaining()) + " bytes"));
}

uint8_t ByteReader::Peek(std::string_view what) const {
    if (AtEnd()) Fail(pos_, "expected " + std::string(what) + ", found the end of the stream");
    return bytes_[pos_];
}

uint8_t ByteReader::U8(std::string_view what) {
    const uint8_t b = Peek(what);
    ++pos_;
    return b;
}

template <class T>
T ByteReader::Fixed(std::string_view what) {
    Need(sizeof(T), what);
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<decltype(v)>(bytes_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    return static_cast<T>(v);
}

int32_t ByteReader::I32(std::string_view what) { return Fixed<int32_t>(what); }
uint64_t ByteReader::U64(std::string_view what) { return Fixed<uint64_t>(what); }

std::string ByteReader::String(std::string_view what) {
    const size_t start = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        const uint8_t b = U8(what);
        if (i == 4 && b > 0x07) Fail(start, "length of " + std::string(what) + " exceeds 2^31 - 1");
        length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    if (length > Remaining())
        Fail(start,
             std::string(what) + " of " + std::to_string(length) + " bytes runs past the end of the stream");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
}

Char ByteReader::ReadChar() {
    const size_t start = pos_;
    const uint8_t lead = U8("a Char");
    if (lead < 0x80) return Char{lead};
    const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0)
        Fail(start, "expected a UTF-8 character of the Basic Multilingual Plane, found " + Hex(lead));
    uint32_t code = lead & (extra == 1 ? 0x1F : 0x0F);
    for (int i = 0; i < extra; ++i) {
        const uint8_t b = U8("a Char's continuation byte");
        if ((b & 0xC0) != 0x80) Fail(pos_ - 1, "expected a UTF-8 continuation byte, found " + Hex(b));
        code = (code << 6) | (b & 0x3F);
    }
    if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
        Fail(start, "Char is not a valid UTF-8 character");
    return Char{static_cast<char16_t>(code)};
}

Decimal ByteReader::ReadDecimal() {
    const size_t start = pos_;
    Decimal d{String("a Decimal")};
    if (!IsDecimalText(d.text)) Fail(start, "Decimal \"" + d.text.substr(0, 40) + "\" is not a number");
    return d;
}

Value ByteReader::Primitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: {
            const uint8_t b = U8("a Boolean");
            if (b > 1) Fail(pos_ - 1, "expected a Boolean (0 or 1), found " + Hex(b));
            return b == 1;
        }
        case PrimitiveType::Byte:
            return U8("a Byte");
        case PrimitiveType::SByte:
            return static_cast<int8_t>(U8("an SByte"));
        case PrimitiveType::Int16:
            return Fixed<int16_t>("an Int16");
        case PrimitiveType::UInt16:
            return Fixed<uint16_t>("a UInt16");
        case PrimitiveType::Int32:
            return Fixed<int32_t>("an Int32");
        case PrimitiveType::UInt32:
            return Fixed<uint32_t>("a UInt32");
        case PrimitiveType::Int64:
            return Fixed<int64_t>("an Int64");
        case PrimitiveType::UInt64:
            return Fixed<uint64_t>("a UInt64");
        case PrimitiveType::Single:
            return std::bit_cast<float>(Fixed<uint32_t>("a Single"));
        case PrimitiveType::Double:
            return std::bit_cast<double>(Fixed<uint64_t>("a Double"));
        case PrimitiveType::Char:
            return ReadChar();
        case PrimitiveType::Decimal:
            return ReadDecimal();
        case PrimitiveType::TimeSpan:
            return TimeSpan{Fixed<int64_t>("a TimeSpan")};
        case PrimitiveType::DateTime: {
            const uint64_t raw = Fixed<uint64_t>("a DateTime");
            const auto ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
            if (ticks > kMaxTicks)
                Fail(pos_ - 8, "DateTime ticks " + std::to_string(ticks) + " out of range");
            return DateTime{ticks, static_cast<uint8_t>(raw >> 62)};
        }
        case PrimitiveType::String:
            return Value(String("a String"));
        case PrimitiveType::Null:
            return Null{};
        case PrimitiveType::None:
            break;
    }
    Fail(pos_, "primitive type " + std::to_string(static_cast<int>(type)) + " has no value encoding");
}

}  // namespace engine::nrbf
