#include "engine/nrbf/TypeRef.h"

#include "engine/nrbf/StandardTypes.h"

namespace engine::nrbf {

TypeRef TypeRef::Primitive(PrimitiveType p) {
    return {MemberType::Primitive(p), StandardTypes::SystemName(p), {}, true, false};
}

TypeRef TypeRef::String() { return {MemberType::String(), "System.String", {}, false, false}; }
TypeRef TypeRef::Object() { return {MemberType::Object(), "System.Object", {}, false, false}; }

TypeRef TypeRef::Named(std::string name, std::string_view library, bool isValueType, bool isEnum) {
    std::string lib = StandardTypes::LibraryName(library);
    MemberType member = lib.empty() ? MemberType::SystemClass(name) : MemberType::Class(name, lib);
    return {std::move(member), std::move(name), std::move(lib), isValueType, isEnum};
}

std::string TypeRef::QualifiedName() const {
    return name + ", " + (library.empty() ? std::string(StandardTypes::CoreLibrary) : library);
}

MemberType TypeRef::ArrayMember() const {
    switch (member.kind) {
        case BinaryType::Primitive:
            return MemberType::PrimitiveArray(member.primitive);
        case BinaryType::String:
            return MemberType::StringArray();
        case BinaryType::Object:
            return MemberType::ObjectArray();
        default:
            break;
    }
    MemberType array = member;
    array.className += "[]";
    return array;
}

}  // namespace engine::nrbf
