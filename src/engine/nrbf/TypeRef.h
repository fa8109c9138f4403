#pragma once
// A .NET type as the writer needs to know it: how a member of that type is declared in a class record,
// and its full name and library, from which the runtime's generic names are spelled
// ("System.Collections.Generic.List`1[[UserHero, Assembly-CSharp, Version=0.0.0.0, ...]]").
#include <string>

#include "engine/nrbf/MemberType.h"

namespace engine::nrbf {

struct TypeRef {
    MemberType member;
    std::string name;     // "System.Int32", "UserHero"
    std::string library;  // full library name; empty for the runtime's own library
    bool isValueType = false;
    bool isEnum = false;

    static TypeRef Primitive(PrimitiveType p);
    static TypeRef Boolean() { return Primitive(PrimitiveType::Boolean); }
    static TypeRef Int32() { return Primitive(PrimitiveType::Int32); }
    static TypeRef Int64() { return Primitive(PrimitiveType::Int64); }
    static TypeRef Single() { return Primitive(PrimitiveType::Single); }
    static TypeRef Double() { return Primitive(PrimitiveType::Double); }
    static TypeRef String();
    static TypeRef Object();
    // A class, struct or enumeration by full name; `library` as for StandardTypes::LibraryName.
    static TypeRef Named(std::string name, std::string_view library, bool isValueType = false,
                         bool isEnum = false);

    // "UserHero, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    std::string QualifiedName() const;
    // The member type of an array of this type: Int32[] is a PrimitiveArray, UserHero[] a Class "UserHero[]".
    MemberType ArrayMember() const;
};

}  // namespace engine::nrbf
