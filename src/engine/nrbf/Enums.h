#pragma once
// The numbered enumerations of the MS-NRBF (.NET BinaryFormatter) stream format: record kinds, member
// type kinds, primitive types, array shapes and the flags of remoting method messages. The numbers are
// the format's own and never change.
#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// 4 is unused by the format; Null and String appear only in method messages.
enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Flags of MethodCall / MethodReturn records, in their groups (at most one flag of a group is set).
namespace MessageFlags {
inline constexpr uint32_t NoArgs = 0x1;
inline constexpr uint32_t ArgsInline = 0x2;
inline constexpr uint32_t ArgsIsArray = 0x4;
inline constexpr uint32_t ArgsInArray = 0x8;
inline constexpr uint32_t NoContext = 0x10;
inline constexpr uint32_t ContextInline = 0x20;
inline constexpr uint32_t ContextInArray = 0x40;
inline constexpr uint32_t MethodSignatureInArray = 0x80;
inline constexpr uint32_t PropertiesInArray = 0x100;
inline constexpr uint32_t NoReturnValue = 0x200;
inline constexpr uint32_t ReturnValueVoid = 0x400;
inline constexpr uint32_t ReturnValueInline = 0x800;
inline constexpr uint32_t ReturnValueInArray = 0x1000;
inline constexpr uint32_t ExceptionInArray = 0x2000;
inline constexpr uint32_t GenericMethod = 0x8000;
inline constexpr uint32_t ArgsGroup = NoArgs | ArgsInline | ArgsIsArray | ArgsInArray;
inline constexpr uint32_t ContextGroup = NoContext | ContextInline | ContextInArray;
inline constexpr uint32_t ReturnGroup =
    NoReturnValue | ReturnValueVoid | ReturnValueInline | ReturnValueInArray;
inline constexpr uint32_t Known = ArgsGroup | ContextGroup | ReturnGroup | MethodSignatureInArray |
                                  PropertiesInArray | ExceptionInArray | GenericMethod;
}  // namespace MessageFlags

std::string_view Name(RecordType type);
std::string_view Name(BinaryType type);
std::string_view Name(PrimitiveType type);

// Bytes of a primitive's fixed-size encoding; 0 for the variable-sized ones (Char, Decimal, String, Null).
constexpr size_t FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

}  // namespace engine::nrbf
