/*
 * Builds and fills the damage, hit point and level figures beside a hero, and the card that frames
 * its portrait. Build lays out the labels and returns references to them; Show and ShowLevel later
 * write through those references and skip a label that is gone or was not made. Card and ShowName
 * use none of that state.
 */
#include "ui/HeroStats.h"

#include <string>

#include "data/CharacterDataManager.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiFactory.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kRow = 44;
constexpr engine::Color kGain = engine::Color::Hex(0x2E9E3A);

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}
}  // namespace

HeroStats HeroStats::Build(GameObject& parent, Vec2 at, float width, bool levelBar) {
    HeroStats stats;
    const Vec2 mid{0.5f, 0.5f};
    auto row = [&](float y, ItemID kind, engine::Ref<engine::Text>& value, engine::Ref<engine::Text>& gain) {
        const float left = at.x - width / 2;
        PopupFrame::Picture(parent, mid, {left + 18, y}, {34, 34}, RewardLayout::SpriteOf(kind));
        // At width 300 the value gets (300 - 40) * 0.55 = 143 and the gain 300 - 44 - 143 = 113,
        // which leaves 4 units between them after the 40 kept for the icon.
        const float valueWidth = (width - 40) * 0.55f, gainWidth = width - 44 - valueWidth;
        engine::Text& v =
            PopupFrame::Label(parent, mid, {left + 40 + valueWidth / 2, y}, {valueWidth, 34}, "0", 28);
        v.alignment = engine::Text::Align::Left;
        value = &v;
        engine::Text& g =
            PopupFrame::Label(parent, mid, {at.x + width / 2 - gainWidth / 2, y}, {gainWidth, 30}, "", 24);
        g.alignment = engine::Text::Align::Left;
        g.color = kGain;
        gain = &g;
    };
    row(at.y, ItemID::Damage, stats.txtDmg, stats.txtPlusDmg);
    row(at.y - kRow, ItemID::HP, stats.txtHP, stats.txtPlusHP);
    if (levelBar) {
        engine::Slider& bar = PopupFrame::Bar(parent, mid, {at.x, at.y - 2 * kRow}, {width, 30});
        stats.progressLevel = &bar;
        stats.txtProgressLevel =
            &PopupFrame::Label(bar.gameObject(), mid, {0, 1}, {width - 20, 26}, "1/5", 22, false);
    }
    return stats;
}

std::string HeroStats::Gain(std::int64_t now, std::int64_t next) {
    // The 64-bit arguments keep the difference of two 32-bit figures from overflowing; an equal or
    // lower next gives an empty string.
    return next > now ? "+" + NumberUtils::ToKMB(next - now) : std::string();
}

void HeroStats::Show(const CharacterData& now, const CharacterData* next) const {
    const std::int32_t dmg = now.GetTotalDmgLevel(), hp = now.hp.Value();
    SetText(txtDmg, NumberUtils::ToKMB(dmg));
    SetText(txtHP, NumberUtils::ToKMB(hp));
    // Without a next step the gain is written as empty, which wipes the one left by an earlier
    // call.
    SetText(txtPlusDmg, next ? Gain(dmg, next->GetTotalDmgLevel()) : std::string());
    SetText(txtPlusHP, next ? Gain(hp, next->hp.Value()) : std::string());
}

void HeroStats::ShowLevel(std::int32_t level, std::int32_t maxLevel) const {
    SetText(txtProgressLevel, std::to_string(level) + "/" + std::to_string(maxLevel));
    // Level 3 of 5 fills the bar to 0.6; a maximum of 0 gives an empty bar instead of a division
    // by zero.
    if (engine::Slider* bar = progressLevel.get())
        bar->SetValue(maxLevel > 0 ? static_cast<float>(level) / static_cast<float>(maxLevel) : 0);
}

GameObject& HeroStats::Card(GameObject& parent, Vec2 position, Vec2 size,
                            engine::Ref<engine::Image>* background) {
    const Vec2 mid{0.5f, 0.5f};
    engine::Image& card = PopupFrame::Picture(parent, mid, position, size, "art/ui/hero/HeroBg_0.svg");
    card.preserveAspect = false;
    if (background) *background = &card;
    // Taking 14 units off each dimension leaves a 7-unit border: a 200 x 260 card has a 186 x 246
    // window.
    GameObject& window =
        engine::UiFactory::CreateElement("heroTf", card.gameObject(), mid, {0, 0}, size - Vec2{14, 14});
    window.AddComponent<engine::RectMask>();
    return window;
}

void HeroStats::ShowName(const engine::Ref<engine::Text>& label, ItemID id) {
    engine::Text* name = label.get();
    if (!name) return;
    const std::string key = CharacterData::NameKey(id);
    // The string table comes first; the configured name is the fallback, and an id with neither
    // gets an empty label.
    if (engine::Strings::Has(key)) return void(name->SetKey(key));
    const CharacterData* data = CharacterDataManager::Instance().Get(id);
    name->text = data ? data->characterName : std::string();
}
