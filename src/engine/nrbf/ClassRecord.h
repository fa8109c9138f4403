#pragma once
// An object of an NRBF tree: its class name, its library (empty for the runtime's own classes, which
// the stream writes as "System" class records), and its members in stored order. `typed` says whether
// the stream declares member types (ClassWithMembersAndTypes) or not (ClassWithMembers), which decides
// how the values are encoded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/MemberType.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

struct ClassRecord {
    std::string name;
    std::string library;
    bool typed = true;
    std::vector<Member> members;

    bool IsSystem() const { return library.empty(); }
    // The member's value, or nullptr when the class has no such member.
    const Value* Find(std::string_view member) const;
    Value* Find(std::string_view member);
    // Throws FormatError ("UserData has no member 'heroes'") when absent.
    const Value& Get(std::string_view member) const;
};

}  // namespace engine::nrbf
