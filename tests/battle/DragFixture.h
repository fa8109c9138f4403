#pragma once
// A battle scene in Prepare with a chosen player formation, driven by the pointer the way the game
// loop drives it: each frame takes this frame's pointer changes, lets the interface see them first,
// then runs the frame.
#include <functional>
#include <utility>
#include <vector>

#include "core/PopupDoor.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "support/BattleFixture.h"

struct DragFixture : BattleFixture {
    using Formation = std::vector<std::pair<ItemID, int2>>;

    void TearDown() override {
        engine::Input::Reset();
        engine::UiInput::Reset();
        PopupDoor::open = nullptr;
        BattleFixture::TearDown();
    }

    // The battle scene at `level` with `units` as the player's saved formation.
    void LoadWith(const Formation& units, int level = 1) {
        DoiHinh& formation = User::Instance().doiHinh();
        formation = {};
        for (const auto& [id, pos] : units) {
            formation.quanIDs.push_back(id);
            formation.quanSlots.push_back(pos);
        }
        Load(level);
    }

    static Slot* At(int2 pos) { return Layout()->FindSlot(pos); }
    static MainCharacter* UnitAt(int2 pos) { return At(pos)->content(); }
    static engine::Vec3 Centre(int2 pos) { return At(pos)->transform().position(); }
    engine::Vec2 OnScreen(engine::Vec3 world) const { return manager->mainCamera->WorldToScreen(world); }

    // The player's units as they stand, column by column.
    static Formation PlayerBoard() {
        Formation out;
        for (const auto& ref : Layout()->allSlots)
            if (const Slot* slot = ref.get(); slot && slot->side() == CharacterSide::Player)
                if (const MainCharacter* unit = slot->content()) out.emplace_back(unit->id, slot->position());
        return out;
    }
    static Formation Saved() {
        const DoiHinh& formation = User::Instance().doiHinh();
        Formation out;
        for (size_t i = 0; i < formation.quanIDs.size(); ++i)
            out.emplace_back(formation.quanIDs[i], formation.quanSlots[i]);
        return out;
    }

    // One frame of the game loop with this frame's pointer changes.
    static void Frame(const std::function<void()>& feed = {}) {
        engine::Input::BeginFrame();
        if (feed) feed();
        engine::Canvas::LayoutAndDraw(nullptr);
        engine::UiInput::Process();
        Step();
    }
    void Press(engine::Vec3 world) const {
        Frame([&] { engine::Input::PointerDown(OnScreen(world)); });
    }
    void MoveTo(engine::Vec3 world) const {
        Frame([&] { engine::Input::PointerMove(OnScreen(world)); });
    }
    static void Release() {
        Frame([] { engine::Input::PointerUp(engine::Input::mousePosition()); });
    }
    // A whole drag from the centre of a slot to a world point, through the point half way.
    void DragTo(int2 from, engine::Vec3 to) const {
        const engine::Vec3 start = Centre(from);
        Press(start);
        MoveTo(start + (to - start) * 0.5f);
        MoveTo(to);
        Release();
    }
    void Drag(int2 from, int2 to) const { DragTo(from, Centre(to)); }
};
