#pragma once
// What one hero step costs, built on request for the hero screens: gold, the level the player must
// have reached, videos and evolution items. It always holds the four keys Gold, Evolve,
// PlayingLevel and Ads, in that order; PlayingLevel starts at -1 so that a step without a level
// condition passes against any level.
//
// The data layer does not know the player's balances: IsEnough asks the caller for them, so the
// profile can pass its counter store without this layer depending on it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/ItemID.h"

class UpgradeRequire {
public:
    using Amount = std::pair<ItemID, std::int32_t>;
    // The player's counter for an item (User[id]; an absent counter reads 0).
    using Counter = std::function<std::int32_t(ItemID)>;

    ItemID heroID = ItemID::None;
    std::int32_t level = 0;
    std::int32_t videoUnlock = 0;

    UpgradeRequire();
    UpgradeRequire(ItemID heroID, std::int32_t level);

    // The amount of a key. Reading a key that is not held is a programming error and throws
    // std::out_of_range naming the key.
    std::int32_t operator[](ItemID id) const;
    bool Has(ItemID id) const;
    // Sets the key, adding it at the end when it is new.
    void Set(ItemID id, std::int32_t value);
    // Adds to a key already held; false (and nothing changes) for a key that is not held. Sums
    // saturate instead of wrapping, so a price never turns negative.
    bool Add(ItemID id, std::int32_t value);

    // The keys with their amounts, in order (the "requires" map; the word is taken by C++20).
    const std::vector<Amount>& Amounts() const { return requires_; }

    // True when every amount is covered by the player's counter for its key.
    bool IsEnough(const Counter& counter) const;

private:
    std::vector<Amount> requires_;
};
