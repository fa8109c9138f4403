#pragma once
// A named animation event with the values a key uses when it gives none of its own.
#include <string>

namespace engine {

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

}  // namespace engine
