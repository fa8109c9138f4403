#include "engine/anim/Skin.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {
bool Before(int slotA, int nameA, int slotB, int nameB) {
    return std::tie(slotA, nameA) < std::tie(slotB, nameB);
}
}  // namespace

int Skin::Find(int slot, int attachmentName) const {
    const auto it = std::lower_bound(entries.begin(), entries.end(), 0, [&](const Entry& e, int) {
        return Before(e.slot, e.name, slot, attachmentName);
    });
    if (it == entries.end() || it->slot != slot || it->name != attachmentName) return kMissing;
    return it->attachment;
}

void Skin::Add(int slot, int attachmentName, int attachment) {
    entries.push_back({slot, attachmentName, attachment});
}

void Skin::Finish() {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& l, const Entry& r) { return Before(l.slot, l.name, r.slot, r.name); });
    // The later of two entries under one key wins, as it would in a JSON object.
    auto last = std::unique(entries.rbegin(), entries.rend(), [](const Entry& l, const Entry& r) {
        return l.slot == r.slot && l.name == r.name;
    });
    entries.erase(entries.begin(), last.base());
}

}  // namespace engine
