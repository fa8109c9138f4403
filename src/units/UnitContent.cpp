#include "units/UnitContent.h"

#include "core/Content.h"
#include "core/ContentPoolable.h"
#include "engine/core/Transform.h"

using Vestrel::GameCore::Content;
using Vestrel::GameCore::ContentPoolable;

bool UnitContent::Has(ItemID id) { return id != ItemID::None && Content::GetPrefab(id) != nullptr; }

Taviron::Item* UnitContent::Emit(ItemID id) { return Has(id) ? ContentPoolable::Emit(id) : nullptr; }

Taviron::Item* UnitContent::Emit(ItemID id, engine::Vec3 position) {
    Taviron::Item* item = Emit(id);
    if (item) item->transform().SetPosition(position);
    return item;
}
