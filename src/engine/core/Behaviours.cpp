#include "engine/core/Behaviours.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Behaviours::Add(Component& component) {
    if (component.WantsUpdate()) list_.push_back(&component);
}

void Behaviours::Remove(Component& component) {
    if (!component.WantsUpdate()) return;
    auto it = std::find(list_.rbegin(), list_.rend(), &component);
    if (it != list_.rend()) {
        *it = nullptr;
        dirty_ = true;
    }
    if (passing_ == 0) Compact();
}

void Behaviours::UpdateAll() {
    ++passing_;
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (!c->isActiveAndEnabled()) continue;
            }
            c->Update();
        } catch (const std::exception& e) {
            Log::Error("Update of " + c->gameObject().name + " failed: " + e.what());
        }
    }
    --passing_;
    Compact();
}

void Behaviours::LateUpdateAll() {
    ++passing_;
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (c && c->isActiveAndEnabled() && c->started_) c->LateUpdate();
    }
    --passing_;
    Compact();
}

void Behaviours::Compact() {
    if (!dirty_ || passing_ > 0) return;
    std::erase(list_, nullptr);
    dirty_ = false;
}

size_t Behaviours::Count() { return list_.size(); }

}  // namespace engine
