#pragma once
// Named sorting layers in drawing order (first drawn first). Renderers keep the layer's index;
// the game defines its own list at start-up, "Default" always exists.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static void Define(std::vector<std::string> names);
    // The layer's drawing rank; unknown names fall back to "Default".
    static int Id(std::string_view name);
    static const std::vector<std::string>& Names();

private:
    static inline std::vector<std::string> names_{"Default"};
};

}  // namespace engine
