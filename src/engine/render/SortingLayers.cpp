#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

void SortingLayers::Define(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    names_ = std::move(names);
}

int SortingLayers::Id(std::string_view name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) it = std::find(names_.begin(), names_.end(), "Default");
    return static_cast<int>(it - names_.begin());
}

const std::vector<std::string>& SortingLayers::Names() { return names_; }

}  // namespace engine
