#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never used so that a default Ref (slot 0) always reads as none.
struct Table {
    std::vector<Entry> entries{Entry{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    if (t.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    } else {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Entry& e = t.entries[slot_];
    e.object = nullptr;
    ++e.generation;
    t.freeSlots.push_back(slot_);
    --t.live;
}

Object* Object::Find(uint32_t slot, uint32_t generation) {
    const Table& t = table();
    if (slot == 0 || slot >= t.entries.size()) return nullptr;
    const Entry& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace engine
