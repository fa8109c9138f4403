#include "engine/core/Object.h"

namespace engine {

Object::Object() {
    Lists& lists = table_.lists;
    if (lists.freeSlots.empty()) {
        lists.entries.push_back({});
        slot_ = static_cast<uint32_t>(lists.entries.size());
    } else {
        slot_ = lists.freeSlots.back();
        lists.freeSlots.pop_back();
    }
    Entry& e = lists.entries[slot_ - 1];
    e.object = this;
    generation_ = e.generation;
    ++lists.live;
}

Object::~Object() {
    Lists& lists = table_.lists;
    Entry& e = lists.entries[slot_ - 1];
    e.object = nullptr;
    ++e.generation;
    lists.freeSlots.push_back(slot_);
    --lists.live;
}

}  // namespace engine
