#pragma once
// A pooled effect (impacts, hand flashes, death bursts): plays one of its sounds when emitted and
// ends with its pooled lifetime.
#include <string>
#include <vector>

#include "core/Item.h"

class FxItem : public Taviron::Item {
public:
    std::vector<std::string> clips;
    void Initialize() override;
};
