#pragma once
// The registry the game uses: templates with a pooled part (ILiveContentPoolable on the root) are
// handed out from a pool of inactive objects and taken back at once when killed, so the steady
// state of a battle allocates no objects. Adds emission by the ItemID an Item template carries:
// the one way the game makes its projectiles, effects, bars, skill visuals and slots. Units are
// not Items; they come from UnitTemplates::Spawn, which also sets them up.
//
//     ContentPoolable::Emit(ItemID::CanMerge_fx);          // the first Taviron::Item with that id
//     ContentPoolable::Emit(ItemID::Arrow, muzzle);        // placed there before it wakes
#include <vector>

#include "core/Content.h"
#include "core/Item.h"
#include "engine/core/Vec3.h"

namespace Vestrel::GameCore {

class ContentPoolable : public Content {
public:
    using Content::Content;
    using Content::Emit;

    // None when no template carries `id` (or `id` is None): a missing effect must not put some
    // other object into the battle.
    static Taviron::Item* Emit(ItemID id);
    static Taviron::Item* Emit(ItemID id, engine::Vec3 position);
    // The registry's own rule for a missing identifier (Emit<Item>(none)): the first Item template
    // of all is emitted instead; none only without any Item template.
    static Taviron::Item* EmitOrFirstItem(ItemID id);

    void Initialize() override;
    void ReturnToPool(ILiveContentPoolable& object) override;
    // Objects waiting in the pool of entry `index` (tests and warm-up checks).
    size_t PooledCount(size_t index) const;
    // Makes `count` more pooled objects of entry `index` ahead of need.
    void Prewarm(size_t index, size_t count);
    // Tops the pool of the first Item template carrying `id` up to `waiting` objects, so a battle
    // can be stocked before it starts; nothing without such a template or a pooled registry.
    static void Stock(ItemID id, size_t waiting);
    // How many objects the first Item template carrying `id` has made for its pool: the most of
    // them that can be live at once without making more. 0 without such a template.
    static size_t MadeOf(ItemID id);

protected:
    engine::GameObject* Spawn(size_t index) override;

private:
    // Counts a new object of entry `index`; its pool can then take it back without growing.
    void Made(size_t index);

    std::vector<std::vector<engine::Ref<engine::GameObject>>> pools_;
    std::vector<size_t> made_;  // objects made per entry, the most its pool may hold
};

}  // namespace Vestrel::GameCore
