#pragma once
// A remoting method call or return record (BinaryMethodCall / BinaryMethodReturn) with the values it
// carries inline. What the flags place "in array" is in the Document's root array, not here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Value.h"

namespace engine::nrbf {

struct MethodMessage {
    bool isReturn = false;
    uint32_t flags = 0;                      // MessageFlags
    std::string methodName;                  // call only
    std::string typeName;                    // call only
    std::optional<std::string> callContext;  // ContextInline
    std::optional<Value> returnValue;        // return with ReturnValueInline
    std::vector<Value> args;                 // ArgsInline
};

}  // namespace engine::nrbf
