#pragma once
// Marks its object to survive scene loads (the loader and the process-wide managers).
#include "engine/core/Component.h"

class DontDestroy : public engine::Component {
public:
    void Start() override;
};
