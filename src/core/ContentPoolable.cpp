#include "core/ContentPoolable.h"

#include <algorithm>

namespace Vestrel::GameCore {

Taviron::Item* ContentPoolable::Emit(ItemID id) {
    // Items made without an identifier carry None; asking for None is asking for nothing.
    return id == Taviron::Item::kNone ? nullptr : EmitItem(id, std::nullopt, Missing::None);
}

Taviron::Item* ContentPoolable::Emit(ItemID id, engine::Vec3 position) {
    return id == Taviron::Item::kNone ? nullptr : EmitItem(id, position, Missing::None);
}

Taviron::Item* ContentPoolable::EmitOrFirstItem(ItemID id) {
    return EmitItem(id, std::nullopt, Missing::FirstItem);
}

void ContentPoolable::Initialize() {
    if (initialized) return;
    Content::Initialize();
    pools_.assign(cItems.size(), {});
    made_.assign(cItems.size(), 0);
}

void ContentPoolable::Made(size_t index) {
    auto& pool = pools_[index];
    if (++made_[index] > pool.capacity()) pool.reserve(std::max(made_[index], 2 * pool.capacity()));
    ReserveLists();
}

void ContentPoolable::Stock(ItemID id, size_t waiting) {
    auto* registry = dynamic_cast<ContentPoolable*>(main());
    if (!registry) return;
    if (!registry->initialized) registry->Initialize();
    for (size_t i = 0; i < registry->models_.size(); ++i) {
        const auto* item = PartOf<Taviron::Item>(registry->models_[i].get());
        if (!item || item->id != id) continue;
        const size_t pooled = registry->PooledCount(i);
        if (pooled < waiting) registry->Prewarm(i, waiting - pooled);
        return;
    }
}

size_t ContentPoolable::MadeOf(ItemID id) {
    const auto* registry = dynamic_cast<const ContentPoolable*>(main());
    if (!registry) return 0;
    for (size_t i = 0; i < registry->models_.size() && i < registry->made_.size(); ++i)
        if (const auto* item = PartOf<Taviron::Item>(registry->models_[i].get()); item && item->id == id)
            return registry->made_[i];
    return 0;
}

size_t ContentPoolable::PooledCount(size_t index) const {
    if (index >= pools_.size()) return 0;
    size_t n = 0;
    for (const auto& ref : pools_[index]) n += ref ? 1 : 0;
    return n;
}

void ContentPoolable::Prewarm(size_t index, size_t count) {
    if (!initialized) Initialize();
    if (index >= pools_.size() || !PartOf<ILiveContentPoolable>(models_[index].get())) return;
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* go = Instantiate(index);
        auto* poolable = go->GetComponent<ILiveContentPoolable>();
        poolable->pool_ = this;
        poolable->inPool_ = true;
        ++poolable->emission_;
        Made(index);
        pools_[index].emplace_back(go);
    }
}

engine::GameObject* ContentPoolable::Spawn(size_t index) {
    if (!PartOf<ILiveContentPoolable>(models_[index].get())) return Instantiate(index);
    auto& pool = pools_[index];
    while (!pool.empty()) {
        engine::GameObject* go = pool.back().get();
        pool.pop_back();
        // The scene may have destroyed pooled objects (a parent went, the scene unloaded).
        if (!go || go->IsDestroyed()) continue;
        auto* poolable = go->GetComponent<ILiveContentPoolable>();
        if (!poolable || !poolable->inPool_) continue;
        poolable->inPool_ = false;
        ++poolable->emission_;
        ResetToModel(*go, index);
        return go;
    }
    engine::GameObject* go = Instantiate(index);
    go->GetComponent<ILiveContentPoolable>()->pool_ = this;
    Made(index);
    return go;
}

void ContentPoolable::ReturnToPool(ILiveContentPoolable& object) {
    const size_t index = object.templateIndex_;
    if (index >= pools_.size()) {
        Content::ReturnToPool(object);
        return;
    }
    object.inPool_ = true;
    ++object.emission_;
    object.OnDespawn();
    object.gameObject().SetActive(false);
    pools_[index].emplace_back(&object.gameObject());
}

}  // namespace Vestrel::GameCore
