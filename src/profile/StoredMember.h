#pragma once
// Reading one member of a stored record by name, for the hand-written stored forms: a member the
// record lacks keeps the caller's default, and a value that does not fit is reported as
// "Record.member: why".
#include <string>
#include <string_view>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/FormatError.h"

template <class ReadValue>
void ReadStoredMember(const engine::nrbf::ClassRecord& record, std::string_view name, ReadValue read) {
    const engine::nrbf::Value* value = record.Find(name);
    if (!value) return;
    try {
        read(*value);
    } catch (const engine::nrbf::FormatError& e) {
        throw engine::nrbf::FormatError(record.name + "." + std::string(name) + ": " + e.what());
    }
}
