#pragma once
// A node of a scene: a name, an active flag, a Transform, components it owns and children it
// owns. Objects are made with GameObject::Create (into the scene being built or the active scene)
// and removed with Destroy, which takes effect at the end of the frame so that everything still
// running this frame sees a whole object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    std::string name;
    int layer = 0;  // physics layer
    std::string tag = "Untagged";

    // A new active object, child of `parent`, or a root of the scene being built (else the active
    // scene) when parent is null.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* object);
    // Runs the destructions queued this frame (the frame loop calls it).
    static void FlushDestroyed();

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // The child at a path of names ("Panel/Button"), or nullptr.
    GameObject* Find(std::string_view path) const;
    // This object or the first of its descendants, depth first, that is active and carries `tag`.
    GameObject* FindWithTag(std::string_view wanted);
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves this object after its siblings, so that it draws (and takes presses) above them.
    void SetAsLastSibling();
    // Its place among its siblings (drawing order), and a move to another place (clamped to the
    // last), so that an element lifted elsewhere can be put back where it was.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Keeps room for `count` children, so that parenting that many later allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    bool IsDestroyed() const { return destroyQueued_; }
    // Moves this root object (and its children) to another scene.
    void MoveToScene(Scene& scene);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // A frame asks the same objects for the same few kinds again and again, and a dynamic_cast
        // that fails walks the whole class tree: the last answers, none included, are kept until
        // the object's components change.
        const std::type_info* type = &typeid(T);
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        T* answer = nullptr;
        for (const auto& c : components_)
            if ((answer = dynamic_cast<T*>(c.get()))) break;
        found_[nextFound_] = {type, const_cast<void*>(static_cast<const void*>(answer))};
        nextFound_ = static_cast<uint8_t>((nextFound_ + 1) % kFound);
        return answer;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever any object gains or loses a component, a child or a parent, so that the
    // answer of a lookup through the tree (GetComponentInParent) may be kept until it does.
    static uint64_t StructureVersion() { return structureVersion_; }

private:
    friend class Scene;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool parentActive);
    void RunOnDestroy();

    // What GetComponent last found for a kind (the component as that kind, or none); forgotten
    // whenever a component comes or goes.
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;
    };
    static constexpr uint8_t kFound = 6;
    void ForgetFound() const { found_.fill({}); }

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    mutable std::array<Found, kFound> found_{};
    mutable uint8_t nextFound_ = 0;
    Scene* scene_ = nullptr;  // roots only; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    static inline uint64_t structureVersion_ = 1;
};

}  // namespace engine
