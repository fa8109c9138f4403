#include "engine/nrbf/Value.h"

#include "engine/nrbf/FormatError.h"

namespace engine::nrbf {

namespace {
// In the order of Value::Data.
constexpr PrimitiveType kPrimitives[] = {
    PrimitiveType::None,   PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::SByte,
    PrimitiveType::Int16,  PrimitiveType::UInt16,  PrimitiveType::Int32,    PrimitiveType::UInt32,
    PrimitiveType::Int64,  PrimitiveType::UInt64,  PrimitiveType::Single,   PrimitiveType::Double,
    PrimitiveType::Char,   PrimitiveType::Decimal, PrimitiveType::DateTime, PrimitiveType::TimeSpan,
    PrimitiveType::String, PrimitiveType::None,
};
static_assert(std::size(kPrimitives) == std::variant_size_v<Value::Data>);
}  // namespace

PrimitiveType Value::Primitive() const { return kPrimitives[data_.index()]; }

std::string_view Value::KindName(size_t index) {
    if (index == 0) return "null";
    if (index == std::variant_size_v<Data> - 1) return "reference";
    return Name(kPrimitives[index]);
}

void Value::Mismatch(std::string_view expected) const {
    throw FormatError("expected " + std::string(expected) + ", found " + std::string(KindName()));
}

}  // namespace engine::nrbf
