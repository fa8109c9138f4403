#pragma once
// One entry of the registry's list: the template and where it was authored (for the content tools).
#include <string>

#include "core/Template.h"

namespace Vestrel::GameCore {

struct ContentEntry {
    Template item;
    std::string path;
};

}  // namespace Vestrel::GameCore
