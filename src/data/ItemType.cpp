#include "data/ItemType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

std::int32_t Value(ItemID id) { return static_cast<std::int32_t>(id); }

std::vector<ItemID> NamedWhere(const std::function<bool(std::int32_t)>& condition) {
    std::vector<ItemID> ids;
    for (ItemID id : AllItemIDs())
        if (condition(Value(id))) ids.push_back(id);
    return ids;
}

bool Contains(const std::vector<ItemID>& ids, ItemID id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

struct MergeOrders {
    std::vector<ItemID> meeles = ItemType::meeles();
    std::vector<ItemID> ranges = ItemType::ranges();
};

MergeOrders& Orders() {
    static MergeOrders orders;
    return orders;
}

}  // namespace

const std::vector<ItemID>& ItemType::heros() {
    static const std::vector<ItemID> ids;
    return ids;
}

const std::vector<ItemID>& ItemType::ranges() {
    static const std::vector<ItemID> ids = NamedWhere([](std::int32_t v) { return v >= 1450 && v < 1460; });
    return ids;
}

const std::vector<ItemID>& ItemType::meeles() {
    static const std::vector<ItemID> ids = NamedWhere([](std::int32_t v) { return v >= 1400 && v < 1410; });
    return ids;
}

const std::vector<ItemID>& ItemType::IapPacks() {
    static const std::vector<ItemID> ids = NamedWhere([](std::int32_t v) { return v >= 800 && v <= 804; });
    return ids;
}

const std::vector<ItemID>& ItemType::listHitFx() {
    static const std::vector<ItemID> ids = NamedWhere([](std::int32_t v) { return v >= 29 && v < 32; });
    return ids;
}

const std::vector<ItemID>& ItemType::listFxFireWorks() {
    static const std::vector<ItemID> ids = NamedWhere([](std::int32_t v) { return v >= 50 && v <= 54; });
    return ids;
}

bool ItemType::IsMeele(ItemID id) { return Contains(meeles(), id); }
bool ItemType::IsRange(ItemID id) { return Contains(ranges(), id); }
bool ItemType::IsIapPack(ItemID id) { return Contains(IapPacks(), id); }
bool ItemType::IsHero(ItemID id) { return Contains(heros(), id); }

void ItemType::SetMergeOrders(std::vector<ItemID> meelesMergeOrder, std::vector<ItemID> rangesMergeOrder) {
    Orders().meeles = std::move(meelesMergeOrder);
    Orders().ranges = std::move(rangesMergeOrder);
}

const std::vector<ItemID>& ItemType::meelesMergeOrder() { return Orders().meeles; }
const std::vector<ItemID>& ItemType::rangesMergeOrder() { return Orders().ranges; }

namespace {

// The position of id in its kind's merge order with that order, or nothing for any other value.
// A tier missing from its order does not merge: taking "index + 1" of a missing entry would turn
// it into the lowest tier.
const std::vector<ItemID>* OrderOf(ItemID id, std::size_t& index) {
    const std::vector<ItemID>* order = nullptr;
    if (ItemType::IsMeele(id))
        order = &ItemType::meelesMergeOrder();
    else if (ItemType::IsRange(id))
        order = &ItemType::rangesMergeOrder();
    else
        return nullptr;
    const auto it = std::find(order->begin(), order->end(), id);
    if (it == order->end()) return nullptr;
    index = static_cast<std::size_t>(it - order->begin());
    return order;
}

}  // namespace

bool ItemType::CanMerge(ItemID id) {
    std::size_t index = 0;
    const std::vector<ItemID>* order = OrderOf(id, index);
    return order && index + 1 < order->size();
}

ItemID ItemType::NextMerge(ItemID id) {
    std::size_t index = 0;
    const std::vector<ItemID>* order = OrderOf(id, index);
    if (!order || index + 1 >= order->size()) return ItemID::None;
    return (*order)[index + 1];
}

std::uint8_t ItemType::ToByte(float f) {
    if (std::isnan(f)) return 0;
    const float clamped = std::clamp(f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(clamped * 255.0f);
}

std::string ItemType::ToRGBHex(float r, float g, float b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return text;
}
