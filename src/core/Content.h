#pragma once
// The content registry: every object made at run time comes from one of its templates and, when
// emitted, is tracked as live content. Reached through Assistant<Content>::main() (the registry
// last created); every static operation acts on it and answers none (or an empty list) when there
// is none. This base makes a fresh copy for every request; ContentPoolable reuses pooled ones.
//
// Each template is built once, at initialisation, into an inactive model kept under the registry's
// object; lookups (GetPrefab, GetPrefabList) answer with the model and its components, so a
// condition can read a model's fields (`item.id == ItemID::Gold`). Models never wake up.
//
//     auto* bullet = Content::Emit<Bullet>("Bullet_1");           // by name
//     auto* fx = ContentPoolable::Emit(ItemID::Merge_fx_meele);    // by the Item's identifier
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ContentEntry.h"
#include "core/ILiveContentPoolable.h"
#include "core/Item.h"
#include "core/Singleton.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"

namespace Vestrel::GameCore {

class Content : public engine::Component, public Assistant<Content> {
public:
    // A type as Emit(Type, name) takes it: whether it is live content and how to find its part.
    struct Type {
        bool isLiveContent = false;
        ILiveContent* (*part)(engine::GameObject&) = nullptr;

        template <class T>
        static Type Of() {
            Type type;
            if constexpr (std::is_base_of_v<ILiveContent, T>) {
                type.isLiveContent = true;
                type.part = [](engine::GameObject& go) -> ILiveContent* { return go.GetComponent<T>(); };
            }
            return type;
        }
    };

    static constexpr const char* kWrongReference =
        "This is a wrong reference. Use only original references from Content manager or instances which was "
        "created by original reference.";
    static constexpr const char* kWrongName =
        "This is a wrong name. Content manager dosn't contain anything like this.";
    static constexpr const char* kWrongType = "The ref type must be assignable from ILiveContent";

    // Fixed once initialised: objects point back at their template by position.
    std::vector<ContentEntry> cItems;
    std::map<std::string, size_t, std::less<>> content;  // template name -> entry
    bool initialized = false;

    explicit Content(std::vector<ContentEntry> items = {});
    ~Content() override;

    // Runs when the registry object is created. Two templates with one name are a set-up error
    // (std::invalid_argument).
    virtual void Initialize();
    void Awake() override { Initialize(); }
    void Update() override;  // live times

    static engine::GameObject* GetPrefab(std::string_view key);
    // The first Item template carrying `id`, as GetPrefab<Taviron::Item> with that condition would
    // find it; a battle asks for every projectile and effect, so an index made with the models
    // answers.
    static Taviron::Item* GetPrefab(ItemID id);
    template <class T>
    static std::vector<T*> GetPrefabList(const std::function<bool(T&)>& condition = {}) {
        std::vector<T*> out;
        if (Content* c = Ready())
            for (const auto& model : c->models_)
                if (T* t = PartOf<T>(model.get()))
                    if (!condition || condition(*t)) out.push_back(t);
        return out;
    }
    template <class T>
    static T* GetPrefab(const std::function<bool(T&)>& condition = {}) {
        // The first of GetPrefabList, found without building the list.
        if (Content* c = Ready())
            for (const auto& model : c->models_)
                if (T* t = PartOf<T>(model.get()))
                    if (!condition || condition(*t)) return t;
        return nullptr;
    }

    // Made from a template but not tracked: never listed, never swept by KillEverything.
    static engine::GameObject* GetItem(std::string_view key);
    static engine::GameObject* GetItem(std::string_view key, engine::Vec3 position);
    static engine::GameObject* GetItem(std::string_view key, engine::Vec3 position, float rotation);
    template <class T>
    static T* GetItem(std::string_view key, std::optional<engine::Vec3> position = std::nullopt) {
        Content* c = Ready();
        const std::optional<size_t> index = c ? c->IndexOf(key) : std::nullopt;
        // A template without a T part makes nothing, rather than an object nobody holds.
        if (!index || !PartOf<T>(c->models_[*index].get())) return nullptr;
        return PartOf<T>(c->Make(*index, position, std::nullopt));
    }
    template <class T>
    static T* GetItem() {
        Content* c = Ready();
        const std::optional<size_t> index = c ? c->FirstWith<T>() : std::nullopt;
        return index ? PartOf<T>(c->Make(*index, std::nullopt, std::nullopt)) : nullptr;
    }

    template <class T>
    requires std::is_base_of_v<ILiveContent, T>
    static T* Emit(T* reference) {
        Content* c = Ready();
        if (!c) return nullptr;
        std::optional<size_t> index;
        if (!reference)
            index = c->FirstWith<T>();
        else if (const engine::GameObject* original = reference->original().get())
            index = c->IndexOfModel(original);
        else
            index = c->IndexOfModel(&reference->gameObject());
        if (!index) {
            if (!reference) return nullptr;  // no template has a T part
            throw std::invalid_argument(kWrongReference);
        }
        return static_cast<T*>(
            c->EmitAt(*index, [](engine::GameObject& go) -> ILiveContent* { return go.GetComponent<T>(); }));
    }
    template <class T>
    static T* Emit(std::string_view name) {
        static_assert(std::is_base_of_v<ILiveContent, T>, "only live content is emitted");
        Content* c = Ready();
        if (!c) return nullptr;
        const std::optional<size_t> index = c->IndexOf(name);
        if (!index) throw std::invalid_argument(kWrongName);
        return static_cast<T*>(
            c->EmitAt(*index, [](engine::GameObject& go) -> ILiveContent* { return go.GetComponent<T>(); }));
    }
    static ILiveContent* Emit(std::string_view name) { return Emit<ILiveContent>(name); }
    static ILiveContent* Emit(const Type& refType, std::optional<std::string_view> name = std::nullopt);

    // The registry's pools take back what they handed out; this base has none and destroys.
    virtual void ReturnToPool(ILiveContentPoolable& object);

protected:
    // Makes an inactive object from entry `index`: a fresh copy here, a pooled one in ContentPoolable.
    virtual engine::GameObject* Spawn(size_t index);
    engine::GameObject* Instantiate(size_t index);
    // Lets a pooled object take up its template's place and shape again.
    void ResetToModel(engine::GameObject& object, size_t index) const;
    // Sizes the list of live content and the live-time list for every pooled object made so far,
    // so emitting them all at once (and re-emitting some within a frame) never grows them mid-battle.
    void ReserveLists();

    template <class T>
    static T* PartOf(engine::GameObject* go) {
        return go ? go->GetComponent<T>() : nullptr;
    }
    // How EmitItem treats an identifier that no template carries.
    enum class Missing { None, FirstItem };
    // Emits the first Item template carrying `id`, placed at `position` before it wakes; for a
    // missing identifier none, or with Missing::FirstItem the first Item template of all.
    static Taviron::Item* EmitItem(ItemID id, std::optional<engine::Vec3> position, Missing missing);

    std::vector<engine::Ref<engine::GameObject>> models_;

private:
    friend class ::ILiveContentPoolable;
    struct Timer {
        engine::Ref<ILiveContentPoolable> object;
        uint32_t emission = 0;
        double deadline = 0;
        bool done = false;
    };

    static Content* Ready();
    template <class T>
    std::optional<size_t> FirstWith() const {
        for (size_t i = 0; i < models_.size(); ++i)
            if (PartOf<T>(models_[i].get())) return i;
        return std::nullopt;
    }
    std::optional<size_t> IndexOf(std::string_view name) const;
    // The entry of the first Item template carrying `id`.
    std::optional<size_t> IndexOfItem(ItemID id) const;
    std::optional<size_t> IndexOfModel(const engine::GameObject* model) const;
    engine::GameObject* Make(size_t index, std::optional<engine::Vec3> position,
                             std::optional<float> rotation);
    ILiveContent* EmitAt(size_t index, ILiveContent* (*part)(engine::GameObject&),
                         std::optional<engine::Vec3> position = std::nullopt);
    void AddTimer(ILiveContentPoolable& object, float seconds);

    engine::Ref<engine::GameObject> holder_;
    std::vector<std::pair<ItemID, size_t>> itemIndex_;  // by identifier, the first entry of each
    std::vector<Timer> timers_;
    size_t poolables_ = 0;  // objects with a pooled part made from the templates
};

}  // namespace Vestrel::GameCore
