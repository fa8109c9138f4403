#include "data/SpriteManager.h"

#include <nlohmann/json.hpp>

#include "data/ContentRecord.h"
#include "data/SharedContent.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

std::optional<std::string_view> Picture(const std::string& name) {
    if (name.empty()) return std::nullopt;
    return std::string_view(name);
}

std::optional<std::string_view> FirstOther(const ItemSprite* row) {
    if (!row || row->others.empty()) return std::nullopt;
    return Picture(row->others.front());
}

}  // namespace

const SpriteManager& SpriteManager::Instance() { return SharedContent<SpriteManager>::Get().registry; }
const std::string& SpriteManager::LoadError() { return SharedContent<SpriteManager>::Get().error; }

SpriteManager SpriteManager::Load(std::string_view resource) {
    return FromJson(engine::Assets::ReadJson(resource), engine::Assets::Resolve(resource).string());
}

SpriteManager SpriteManager::FromJson(const nlohmann::json& json, const std::string& file) {
    const ContentReader reader(file);
    ContentRecord in(reader, json, "");
    const nlohmann::json& rows = in.List("itemSprites");
    SpriteManager manager;
    manager.itemSprites.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ContentRecord row(reader, rows[i], in.Nested("itemSprites", i));
        ItemSprite sprite;
        sprite.ID = row.Item("ID");
        row.SetEntry(row.Entry() + " " + ToString(sprite.ID));
        sprite.sprite = row.String("sprite", "");
        sprite.others = row.Strings("others");
        manager.itemSprites.push_back(std::move(sprite));
    }
    return manager;
}

const ItemSprite* SpriteManager::Find(ItemID id) const {
    for (const ItemSprite& row : itemSprites)
        if (row.ID == id) return &row;
    return nullptr;
}

std::optional<std::string_view> SpriteManager::GetSprite(ItemID itemID, int index) const {
    const ItemSprite* row = Find(itemID);
    if (!row) return std::nullopt;
    if (index == 0) return Picture(row->sprite);
    if (index < 0 || static_cast<std::size_t>(index) > row->others.size()) {
        engine::Log::Error("Sprite " + ToString(itemID) + " has no picture " + std::to_string(index));
        return std::nullopt;
    }
    return Picture(row->others[static_cast<std::size_t>(index) - 1]);
}

std::optional<std::string_view> SpriteManager::GetSpriteTheme(ItemID itemID) const {
    return GetSpriteTheme(itemID, Korvel::Core::SceneState::theme);
}

std::optional<std::string_view> SpriteManager::GetSpriteTheme(ItemID itemID,
                                                              Korvel::Core::Theme theme) const {
    const ItemSprite* row = Find(itemID);
    if (!row) return std::nullopt;
    if (theme == Korvel::Core::Theme::Normal) return Picture(row->sprite);
    return FirstOther(row);
}

std::optional<std::string_view> SpriteManager::GetIcon(ItemID itemID) const {
    const ItemSprite* row = Find(itemID);
    if (!row) return std::nullopt;
    if (auto themed = GetSpriteTheme(itemID)) return themed;
    return Picture(row->sprite);
}

std::optional<std::string_view> SpriteManager::GetSpriteOther(ItemID id) const {
    return FirstOther(Find(id));
}
