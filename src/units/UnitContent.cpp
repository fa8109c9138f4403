#include "units/UnitContent.h"

#include "core/ContentPoolable.h"
#include "engine/core/Transform.h"

using Vestrel::GameCore::ContentPoolable;

bool UnitContent::Has(ItemID id) { return id != ItemID::None && ContentPoolable::ItemModel(id) != nullptr; }

Taviron::Item* UnitContent::Emit(ItemID id) { return Has(id) ? ContentPoolable::Emit(id) : nullptr; }

Taviron::Item* UnitContent::Emit(ItemID id, engine::Vec3 position) {
    Taviron::Item* item = Emit(id);
    if (item) item->transform().SetPosition(position);
    return item;
}
