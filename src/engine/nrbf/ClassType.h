#pragma once
// The layout of a class the writer records: its type and its members' names and declared types, in
// stored order. Made once (Writer::Class, Struct, Enum) and used for every instance.
#include <string>
#include <vector>

#include "engine/nrbf/TypeRef.h"

namespace engine::nrbf {

struct Field {
    Field(std::string n, const TypeRef& t) : name(std::move(n)), type(t.member) {}
    Field(std::string n, MemberType t) : name(std::move(n)), type(std::move(t)) {}
    std::string name;
    MemberType type;
};

struct ClassType : TypeRef {
    std::vector<Field> fields;
};

}  // namespace engine::nrbf
