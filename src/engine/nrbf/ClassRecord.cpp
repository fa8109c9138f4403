#include "engine/nrbf/ClassRecord.h"

#include <algorithm>

#include "engine/nrbf/FormatError.h"

namespace engine::nrbf {

const Value* ClassRecord::Find(std::string_view member) const {
    auto it = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == member; });
    return it == members.end() ? nullptr : &it->value;
}

Value* ClassRecord::Find(std::string_view member) {
    return const_cast<Value*>(static_cast<const ClassRecord*>(this)->Find(member));
}

const Value& ClassRecord::Get(std::string_view member) const {
    if (const Value* v = Find(member)) return *v;
    throw FormatError(name + " has no member '" + std::string(member) + "'");
}

}  // namespace engine::nrbf
