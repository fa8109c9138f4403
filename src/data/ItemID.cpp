#include "data/ItemID.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Item.h"

static_assert(ItemID::None == Taviron::Item::kNone, "an item made without an identifier carries None");

namespace {

struct NamedItem {
    ItemID id;
    std::string_view name;
};

constexpr std::array kNamedItems = {
#define ML_ITEM_ID_ROW(name, number) NamedItem{ItemID::name, #name},
    ML_ITEM_ID_LIST(ML_ITEM_ID_ROW)
#undef ML_ITEM_ID_ROW
};

constexpr bool InValueOrder() {
    for (std::size_t i = 1; i < kNamedItems.size(); ++i)
        if (!(kNamedItems[i - 1].id < kNamedItems[i].id)) return false;
    return true;
}
static_assert(kNamedItems.size() == 203, "the catalogue has 203 named values");
static_assert(InValueOrder(), "the list must stay in value order, without repeats");

constexpr std::array<ItemID, kNamedItems.size()> MakeAllIds() {
    std::array<ItemID, kNamedItems.size()> ids{};
    for (std::size_t i = 0; i < kNamedItems.size(); ++i) ids[i] = kNamedItems[i].id;
    return ids;
}
constexpr std::array kAllIds = MakeAllIds();

const NamedItem* FindByValue(ItemID id) {
    const auto it = std::lower_bound(kNamedItems.begin(), kNamedItems.end(), id,
                                     [](const NamedItem& row, ItemID value) { return row.id < value; });
    return it != kNamedItems.end() && it->id == id ? &*it : nullptr;
}

const std::vector<NamedItem>& ByName() {
    static const std::vector<NamedItem> rows = [] {
        std::vector<NamedItem> sorted(kNamedItems.begin(), kNamedItems.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const NamedItem& a, const NamedItem& b) { return a.name < b.name; });
        return sorted;
    }();
    return rows;
}

}  // namespace

std::span<const ItemID> AllItemIDs() { return kAllIds; }

bool IsNamed(ItemID id) { return FindByValue(id) != nullptr; }

std::string_view NameOf(ItemID id) {
    const NamedItem* row = FindByValue(id);
    return row ? row->name : std::string_view{};
}

std::string ToString(ItemID id) {
    if (const NamedItem* row = FindByValue(id)) return std::string(row->name);
    return std::to_string(static_cast<std::int32_t>(id));
}

std::optional<ItemID> ParseItemID(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) {
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return static_cast<ItemID>(number);
    }
    const std::vector<NamedItem>& rows = ByName();
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), text,
                         [](const NamedItem& row, std::string_view name) { return row.name < name; });
    if (it == rows.end() || it->name != text) return std::nullopt;
    return it->id;
}

std::ostream& operator<<(std::ostream& out, ItemID id) { return out << ToString(id); }

void to_json(nlohmann::json& json, ItemID id) {
    if (const NamedItem* row = FindByValue(id))
        json = std::string(row->name);
    else
        json = static_cast<std::int32_t>(id);
}
