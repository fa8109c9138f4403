#include "core/Content.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Vestrel::GameCore {

Content::Content(std::vector<ContentEntry> items) : cItems(std::move(items)) {}

Content::~Content() = default;

void Content::Initialize() {
    if (initialized) return;
    std::erase_if(cItems, [](const ContentEntry& e) { return e.item.IsMissing(); });
    content.clear();
    for (size_t i = 0; i < cItems.size(); ++i)
        if (!content.emplace(cItems[i].item.name, i).second)
            throw std::invalid_argument("Two templates are named " + cItems[i].item.name);
    engine::GameObject& holder = engine::GameObject::Create("Templates", &gameObject());
    holder.SetActive(false);  // models are data: they never wake, update or collide
    holder_ = &holder;
    models_.clear();
    for (const ContentEntry& entry : cItems) {
        engine::GameObject& model = engine::GameObject::Create(entry.item.name, &holder);
        entry.item.build(model);
        models_.emplace_back(&model);
    }
    itemIndex_.clear();
    for (size_t i = 0; i < models_.size(); ++i)
        if (const auto* item = PartOf<Taviron::Item>(models_[i].get())) itemIndex_.emplace_back(item->id, i);
    // Stable, so the first template of an identifier stays in front of later ones.
    std::stable_sort(itemIndex_.begin(), itemIndex_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    initialized = true;
}

Content* Content::Ready() {
    Content* c = main();
    if (c && !c->initialized) c->Initialize();
    return c;
}

std::optional<size_t> Content::IndexOf(std::string_view name) const {
    auto it = content.find(name);
    if (it == content.end()) return std::nullopt;
    return it->second;
}

std::optional<size_t> Content::IndexOfModel(const engine::GameObject* model) const {
    for (size_t i = 0; i < models_.size(); ++i)
        if (models_[i].get() == model) return i;
    return std::nullopt;
}

engine::GameObject* Content::GetPrefab(std::string_view key) {
    Content* c = Ready();
    const std::optional<size_t> index = c ? c->IndexOf(key) : std::nullopt;
    return index ? c->models_[*index].get() : nullptr;
}

std::optional<size_t> Content::IndexOfItem(ItemID id) const {
    auto it = std::lower_bound(itemIndex_.begin(), itemIndex_.end(), id,
                               [](const auto& entry, ItemID key) { return entry.first < key; });
    if (it == itemIndex_.end() || it->first != id) return std::nullopt;
    const Taviron::Item* item = PartOf<Taviron::Item>(models_[it->second].get());
    if (item && item->id == id) return it->second;
    // A model destroyed with its scene: the walk finds what the index cannot vouch for.
    for (size_t i = 0; i < models_.size(); ++i)
        if (const Taviron::Item* other = PartOf<Taviron::Item>(models_[i].get()); other && other->id == id)
            return i;
    return std::nullopt;
}

Taviron::Item* Content::GetPrefab(ItemID id) {
    Content* c = Ready();
    const std::optional<size_t> index = c ? c->IndexOfItem(id) : std::nullopt;
    return index ? PartOf<Taviron::Item>(c->models_[*index].get()) : nullptr;
}

Taviron::Item* Content::EmitItem(ItemID id, std::optional<engine::Vec3> position, Missing missing) {
    Content* c = Ready();
    if (!c) return nullptr;
    std::optional<size_t> index = c->IndexOfItem(id);
    if (!index && missing == Missing::FirstItem) index = c->FirstWith<Taviron::Item>();
    if (!index) return nullptr;
    return static_cast<Taviron::Item*>(c->EmitAt(
        *index, [](engine::GameObject& go) -> ILiveContent* { return go.GetComponent<Taviron::Item>(); },
        position));
}

engine::GameObject* Content::GetItem(std::string_view key) {
    Content* c = Ready();
    const std::optional<size_t> index = c ? c->IndexOf(key) : std::nullopt;
    return index ? c->Make(*index, std::nullopt, std::nullopt) : nullptr;
}

engine::GameObject* Content::GetItem(std::string_view key, engine::Vec3 position) {
    Content* c = Ready();
    const std::optional<size_t> index = c ? c->IndexOf(key) : std::nullopt;
    return index ? c->Make(*index, position, std::nullopt) : nullptr;
}

engine::GameObject* Content::GetItem(std::string_view key, engine::Vec3 position, float rotation) {
    Content* c = Ready();
    const std::optional<size_t> index = c ? c->IndexOf(key) : std::nullopt;
    return index ? c->Make(*index, position, rotation) : nullptr;
}

ILiveContent* Content::Emit(const Type& refType, std::optional<std::string_view> name) {
    if (!refType.isLiveContent) throw std::invalid_argument(kWrongType);
    Content* c = Ready();
    if (!c) return nullptr;
    if (name && !c->IndexOf(*name)) throw std::invalid_argument(kWrongName);
    // The map holds names in the order the entries were added, as the list does.
    for (size_t i = 0; i < c->models_.size(); ++i) {
        if (name && c->cItems[i].item.name != *name) continue;
        engine::GameObject* model = c->models_[i].get();
        if (model && refType.part(*model)) return c->EmitAt(i, refType.part);
    }
    return nullptr;
}

engine::GameObject* Content::Instantiate(size_t index) {
    const Template& tpl = cItems[index].item;
    engine::GameObject& go = engine::GameObject::Create(tpl.name);
    go.SetActive(false);  // built asleep, so Awake sees the whole object as the factory left it
    tpl.build(go);
    if (auto* poolable = go.GetComponent<ILiveContentPoolable>()) {
        poolable->templateIndex_ = index;
        ++poolable->emission_;
        ++poolables_;
    }
    return &go;
}

engine::GameObject* Content::Spawn(size_t index) { return Instantiate(index); }

void Content::ResetToModel(engine::GameObject& object, size_t index) const {
    const engine::GameObject* model = models_[index].get();
    if (object.parent()) object.SetParent(nullptr, false);
    if (!model) return;
    object.transform().localPosition = model->transform().localPosition;
    object.transform().localRotation = model->transform().localRotation;
    object.transform().localScale = model->transform().localScale;
}

engine::GameObject* Content::Make(size_t index, std::optional<engine::Vec3> position,
                                  std::optional<float> rotation) {
    engine::GameObject* go = Spawn(index);
    if (!go) return nullptr;
    // Placed before it wakes, so OnEnable and the physics world see it where it belongs.
    if (position) go->transform().SetPosition(*position);
    if (rotation) go->transform().localRotation = *rotation;
    const engine::Ref<engine::GameObject> handle(go);
    go->SetActive(true);
    go = handle.get();  // OnEnable may have destroyed it at once
    if (!go) return nullptr;
    if (auto* poolable = go->GetComponent<ILiveContentPoolable>(); poolable && poolable->pool_.get() == this)
        poolable->OnSpawn();
    return handle.get();
}

ILiveContent* Content::EmitAt(size_t index, ILiveContent* (*part)(engine::GameObject&),
                              std::optional<engine::Vec3> position) {
    engine::GameObject* model = models_[index].get();
    if (!model || !part(*model)) return nullptr;  // that template has no part of the wanted type
    engine::GameObject* go = Make(index, position, std::nullopt);
    ILiveContent* live = go ? part(*go) : nullptr;
    if (!live) return nullptr;
    go->name = cItems[index].item.name;
    live->_original = model;
    ILiveContent::Add(*live);
    return live;
}

void Content::ReturnToPool(ILiveContentPoolable& object) {
    object.destroying_ = true;
    ++object.emission_;
    engine::GameObject::Destroy(&object.gameObject());
}

void Content::AddTimer(ILiveContentPoolable& object, float seconds) {
    timers_.push_back({engine::Ref<ILiveContentPoolable>(&object), object.emission(),
                       engine::Time::timeAsDouble() + static_cast<double>(seconds), false});
}

namespace {
template <class T>
void KeepRoom(std::vector<T>& list, size_t count) {
    if (count > list.capacity()) list.reserve(std::max(count, 2 * list.capacity()));
}
}  // namespace

void Content::ReserveLists() {
    KeepRoom(ILiveContent::all, poolables_);
    // A finished timer leaves the list only at the next Update: an object killed and emitted again
    // in one frame holds two places.
    KeepRoom(timers_, 2 * poolables_);
}

void Content::Update() {
    const double now = engine::Time::timeAsDouble();
    // Timers added by a kill below are looked at next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        ILiveContentPoolable* object = timer.object.get();
        // Killing, pooling or deactivating the object cancels its live time, as a stopped routine would.
        if (!object || object->emission() != timer.emission || !object->isActiveAndEnabled()) {
            timer.done = true;
            continue;
        }
        if (now < timer.deadline) continue;
        timer.done = true;
        object->OnAutoDestroy();  // may add timers: `timer` is not used after this
    }
    std::erase_if(timers_, [](const Timer& t) { return t.done; });
}

}  // namespace Vestrel::GameCore
