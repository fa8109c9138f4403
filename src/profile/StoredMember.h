#pragma once
// Reading the hand-written stored forms: the root record by its name, the entries of a stored List
// by theirs, and one member of a record by name (a member the record lacks keeps the caller's
// default, and a value that does not fit is reported as "Record.member: why").
#include <string>
#include <string_view>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Document.h"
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

// The stream's root, which must be a `name` record.
inline const engine::nrbf::ClassRecord& StoredRoot(const engine::nrbf::Document& doc, std::string_view name) {
    const engine::nrbf::ClassRecord* root = doc.FindClass(doc.root);
    if (!root || root->name != name)
        throw engine::nrbf::FormatError("the root is " + (root ? root->name : std::string("null")) +
                                        ", expected " + std::string(name));
    return *root;
}

// Each entry of a stored List (none for a null list), which must be `entry` records; null entries
// are skipped.
template <class Each>
void ForEachStoredEntry(const engine::nrbf::Document& doc, const engine::nrbf::Value& list,
                        std::string_view entry, Each each) {
    if (list.IsNull()) return;
    for (const engine::nrbf::Value& item : doc.ListItems(list)) {
        const engine::nrbf::ClassRecord* record = doc.FindClass(item);
        if (!record) continue;
        if (record->name != entry)
            throw engine::nrbf::FormatError("an entry is a " + record->name + ", expected " +
                                            std::string(entry));
        each(*record);
    }
}
