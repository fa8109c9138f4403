#include "core/ILiveContentPoolable.h"

#include <algorithm>
#include <utility>

#include "core/Content.h"

using Vestrel::GameCore::Content;

ILiveContentPoolable::~ILiveContentPoolable() {
    // Destroyed without a kill (scene unload): leave the lists quietly, listeners may be gone.
    const engine::Ref<ILiveContentPoolable> self(this);
    for (auto& list : queryContent) std::erase(list, self);
}

void ILiveContentPoolable::RaiseChanged(QueryID id) {
    // After KillEverything the event list is empty until InitAll; a raise then has nobody to tell.
    const size_t i = static_cast<size_t>(id);
    if (i < OnContentChanged.size()) OnContentChanged[i].Invoke();
}

void ILiveContentPoolable::Initialize() {
    if (isQuery)
        for (QueryID id : queryIndexs) {
            if (!ValidQuery(id)) continue;  // None or out of range names no list
            queryContent[static_cast<size_t>(id)].emplace_back(this);
            RaiseChanged(id);
        }
    if (autoKill && liveTime > 0) StartLiveTime();
    std::exchange(OnSpawnEvent, {}).Invoke();
}

void ILiveContentPoolable::OnSpawn() {
    if (autoKill && liveTime > 0) StartLiveTime();
}

void ILiveContentPoolable::OnAutoDestroy() { Kill(); }

void ILiveContentPoolable::StartLiveTime() {
    if (Content* registry = Content::main()) registry->AddTimer(*this, liveTime);
}

void ILiveContentPoolable::LeaveQueries() {
    if (!isQuery) return;
    const engine::Ref<ILiveContentPoolable> self(this);
    for (QueryID id : queryIndexs) {
        if (!ValidQuery(id)) continue;
        auto& list = queryContent[static_cast<size_t>(id)];
        auto it = std::find(list.begin(), list.end(), self);
        if (it == list.end()) continue;
        list.erase(it);
        RaiseChanged(id);
    }
}

void ILiveContentPoolable::BaseKill() {
    LeaveQueries();
    RemoveFromAll();
    OnKill();
    std::exchange(OnDespawnEvent, {}).Invoke();
}

void ILiveContentPoolable::Kill() {
    // Already back in its pool or on its way out: a second kill must not pool it twice.
    if (inPool_ || destroying_) return;
    BaseKill();
    if (inPool_ || destroying_) return;  // a despawn callback got there first
    if (Content* registry = pool_.get()) {
        registry->ReturnToPool(*this);
    } else {
        destroying_ = true;
        ++emission_;
        engine::GameObject::Destroy(&gameObject());
    }
}

void ILiveContentPoolable::DestroyObj() {
    if (destroying_) return;
    if (!inPool_) BaseKill();
    destroying_ = true;
    ++emission_;
    engine::GameObject::Destroy(&gameObject());
}

void ILiveContentPoolable::InitAll() {
    for (auto& list : queryContent) list.clear();
    OnContentChanged = std::vector<engine::Event<>>(static_cast<size_t>(QueryID::Max));
}

void ILiveContentPoolable::KillEverything() {
    for (auto& changed : OnContentChanged) changed.Clear();
    ILiveContent::KillEverything();
    OnContentChanged.clear();
    for (auto& sweep : sweeps_) sweep();
}

engine::EventToken ILiveContentPoolable::AddListener(QueryID id, std::function<void()> action) {
    const size_t i = static_cast<size_t>(id);
    if (!ValidQuery(id) || i >= OnContentChanged.size()) return {};
    return OnContentChanged[i].Add(std::move(action));
}

void ILiveContentPoolable::RemoveListener(QueryID id, engine::EventToken token) {
    const size_t i = static_cast<size_t>(id);
    if (ValidQuery(id) && i < OnContentChanged.size()) OnContentChanged[i].Remove(token);
}

void ILiveContentPoolable::RegisterSweep(std::function<void()> sweep) { sweeps_.push_back(std::move(sweep)); }
