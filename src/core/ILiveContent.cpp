#include "core/ILiveContent.h"

#include <algorithm>

namespace Vestrel::GameCore {

ILiveContent::~ILiveContent() { RemoveFromAll(); }

bool ILiveContent::RemoveFromAll() {
    live_ = false;
    const engine::Ref<ILiveContent> self(this);
    auto it = std::find(all.begin(), all.end(), self);
    if (it == all.end()) return false;
    all.erase(it);
    return true;
}

void ILiveContent::Kill() {
    RemoveFromAll();
    OnKill();
    engine::GameObject::Destroy(&gameObject());
}

void ILiveContent::Add(ILiveContent& clone) {
    clone.Initialize();
    if (clone.live_) return;  // listed once, however often it is added
    clone.live_ = true;
    all.emplace_back(&clone);
}

void ILiveContent::KillEverything() {
    const std::vector<engine::Ref<ILiveContent>> copy = all;
    for (const auto& ref : copy)
        if (ILiveContent* live = ref.get()) live->Kill();
    all.clear();
}

}  // namespace Vestrel::GameCore
