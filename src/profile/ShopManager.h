#pragma once
// Start-up entry point of this manager; its state and screens arrive with the economy work.
#include "core/Singleton.h"

class ShopManager : public Singleton<ShopManager> {
public:
    void Init();
    bool initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};
