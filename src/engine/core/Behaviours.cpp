#include "engine/core/Behaviours.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Behaviours::Pass Behaviours::update_;
Behaviours::Pass Behaviours::late_;

void Behaviours::Add(Component& component) {
    if (!component.WantsUpdate()) return;
    update_.list.push_back(&component);
    late_.list.push_back(&component);
}

void Behaviours::Drop(Pass& pass, Component& component) {
    auto it = std::find(pass.list.rbegin(), pass.list.rend(), &component);
    if (it != pass.list.rend()) {
        *it = nullptr;
        pass.dirty = true;
    }
}

void Behaviours::Remove(Component& component) {
    if (!component.WantsUpdate()) return;
    Drop(update_, component);
    Drop(late_, component);
    if (passing_ == 0) {
        Compact(update_);
        Compact(late_);
    }
}

void Behaviours::UpdateAll() {
    ++passing_;
    std::vector<Component*>& list = update_.list;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (!c->isActiveAndEnabled()) continue;
            }
            idle_ = nullptr;
            c->Update();
            // Compared, never read through: the Update may have destroyed its component.
            if (idle_ == c) {
                list[i] = nullptr;
                update_.dirty = true;
            }
        } catch (const std::exception& e) {
            Log::Error("Update of " + c->gameObject().name + " failed: " + e.what());
        }
    }
    --passing_;
    Compact(update_);
}

void Behaviours::LateUpdateAll() {
    ++passing_;
    std::vector<Component*>& list = late_.list;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->isActiveAndEnabled() || !c->started_) continue;
        idle_ = nullptr;
        c->LateUpdate();
        if (idle_ == c) {
            list[i] = nullptr;
            late_.dirty = true;
        }
    }
    --passing_;
    Compact(late_);
}

void Behaviours::Compact(Pass& pass) {
    if (!pass.dirty || passing_ > 0) return;
    std::erase(pass.list, nullptr);
    pass.dirty = false;
}

size_t Behaviours::Count() { return update_.list.size(); }

size_t Behaviours::LateCount() { return late_.list.size(); }

}  // namespace engine
