#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
std::vector<Ref<GameObject>>& DestroyQueue() {
    static std::vector<Ref<GameObject>> queue;
    return queue;
}
std::vector<Ref<Component>>& ComponentDestroyQueue() {
    static std::vector<Ref<Component>> queue;
    return queue;
}

// Takes an object out of the container that owns it (its parent's children or its scene's roots).
std::unique_ptr<GameObject> Detach(std::vector<std::unique_ptr<GameObject>>& owner, GameObject* object) {
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == object; });
    if (it == owner.end()) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(*it);
    owner.erase(it);
    return taken;
}
}  // namespace

GameObject::GameObject(std::string name_) : name(std::move(name_)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    Attach(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition; a lookup kept from before,
    // or made by a destructor on the way, is stale after each one.
    children_.clear();
    while (!components_.empty()) {
        ++structureVersion_;
        ForgetFound();
        components_.pop_back();
    }
    ++structureVersion_;
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& ref = *object;
    ++structureVersion_;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
        ref.PropagateActive(parent->activeInHierarchy_);
    } else {
        Scene& scene = SceneManager::SceneForNewObjects();
        ref.scene_ = &scene;
        scene.roots_.push_back(std::move(object));
        ref.PropagateActive(true);
    }
    return ref;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    if (!activeInHierarchy_ || destroyQueued_) return nullptr;
    if (tag == wanted) return this;
    for (const auto& child : children_)
        if (GameObject* found = child->FindWithTag(wanted)) return found;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name == part) {
                next = child.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    ++structureVersion_;
    ForgetFound();
    components_.push_back(std::move(component));
    ref.RefreshEnabledState();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexed loops: Awake and OnEnable may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabledState();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vec3 worldPosition = transform_->position();
    const Vec3 worldScale = transform_->lossyScale();
    std::unique_ptr<GameObject> self =
        parent_ ? Detach(parent_->children_, this) : Detach(scene_->roots_, this);
    if (!self) return;
    ++structureVersion_;
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        Scene& scene = scene_ ? *scene_ : SceneManager::SceneForNewObjects();
        Scene* target = parent_ ? parent_->scene() : &scene;
        parent_ = nullptr;
        scene_ = target;
        target->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_->SetPosition(worldPosition);
        const Vec3 parentScale = parent_ ? parent_->transform_->lossyScale() : Vec3::One();
        auto safe = [](float v) { return v == 0 ? 1.f : v; };
        transform_->localScale = {worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                                  worldScale.z / safe(parentScale.z)};
    }
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetAsLastSibling() {
    std::vector<std::unique_ptr<GameObject>>& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end() || it + 1 == siblings.end()) return;
    std::rotate(it, it + 1, siblings.end());
    ++structureVersion_;
}

size_t GameObject::SiblingIndex() const {
    const std::vector<std::unique_ptr<GameObject>>& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    return static_cast<size_t>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    std::vector<std::unique_ptr<GameObject>>& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    const auto from = it - siblings.begin();
    const auto to = static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
    if (from == to) return;
    if (from < to)
        std::rotate(it, it + 1, siblings.begin() + to + 1);
    else
        std::rotate(siblings.begin() + to, it, it + 1);
    ++structureVersion_;
}

void GameObject::MoveToScene(Scene& scene) {
    if (parent_ || scene_ == &scene || !scene_) return;
    std::unique_ptr<GameObject> self = Detach(scene_->roots_, this);
    scene_ = &scene;
    scene.roots_.push_back(std::move(self));
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    DestroyQueue().emplace_back(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    ComponentDestroyQueue().emplace_back(component);
}

void GameObject::RunOnDestroy() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunOnDestroy();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
    }
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    object->destroyQueued_ = true;
    Ref<GameObject> handle(object);
    object->SetActive(false);
    if (!handle) return;  // OnDisable destroyed it already
    object->RunOnDestroy();
    if (!handle) return;
    std::unique_ptr<GameObject> owned =
        object->parent_ ? Detach(object->parent_->children_, object)
                        : (object->scene_ ? Detach(object->scene_->roots_, object) : nullptr);
    // `owned` frees the object, its children and its components here.
}

void GameObject::FlushDestroyed() {
    // Destruction may queue more destruction (OnDestroy handlers); run until nothing is left.
    for (int round = 0; round < 16; ++round) {
        auto components = std::move(ComponentDestroyQueue());
        ComponentDestroyQueue().clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            GameObject& owner = c->gameObject();
            c->destroyed_ = true;
            c->RefreshEnabledState();
            if (c->awoken_) c->OnDestroy();
            std::erase_if(owner.components_, [&](const auto& p) { return p.get() == c; });
            owner.ForgetFound();
            ++structureVersion_;
        }
        auto objects = std::move(DestroyQueue());
        DestroyQueue().clear();
        for (auto& ref : objects) DestroyImmediate(ref.get());
        if (DestroyQueue().empty() && ComponentDestroyQueue().empty()) return;
    }
}

}  // namespace engine
