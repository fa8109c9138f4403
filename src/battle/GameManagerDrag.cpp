// The board controller's dragging and merging while the board is in Prepare: the three gesture
// handlers, the bonus level's merge line and the merge hints.
#include <algorithm>
#include <limits>
#include <string>

#include "battle/CanMergeFx.h"
#include "battle/GameManager.h"
#include "battle/InputManager.h"
#include "battle/LevelPrefab.h"
#include "core/Content.h"
#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiInput.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "units/CharacterAnim.h"

namespace {
constexpr float kHitDistance = 100;
constexpr float kPopSeconds = 0.3f;  // the new unit of a merge grows into place

// A held unit draws above every other and a little larger; a put-down one among the others again.
void Lift(MainCharacter& unit, bool held) {
    if (!unit.anim) return;
    unit.anim->SetSortingOrder(held ? GameManager::kDragOrder : GameManager::kRestOrder);
    engine::Transform& skeleton = unit.anim->transform();
    const float s = held ? GameManager::kLiftScale : 1.f;
    // Lift runs on each move of a held unit, so this return spares it from killing tweens and
    // writing the scale again. The exact comparison works because the value read back is the
    // constant stored here.
    if (skeleton.localScale.x == s) return;
    engine::Tweens::KillLinked(&skeleton);  // a merge's pop would fight the lift
    skeleton.localScale = {s, s, 1};
}

// The new unit pops out of the burst; its skeleton grows, so the unit keeps the scale it was given.
void Pop(MainCharacter& unit) {
    if (!unit.anim) return;
    engine::Transform& skeleton = unit.anim->transform();
    skeleton.localScale = {0.4f, 0.4f, 1};
    // The callback holds the skeleton by reference, so the tween is linked to it. The same link
    // lets Lift find and stop a pop that is still running.
    engine::Tweens::Value(0.4f, 1, kPopSeconds,
                          [&skeleton](float s) {
                              skeleton.localScale = {s, s, 1};
                          })
        .SetEase(engine::Ease::OutBack)
        .Link(&skeleton);
}

// Broken content must not cost the player the two units a merge would consume.
bool CanBuild(ItemID id) {
    // Both kinds of release ask this before they destroy a unit, since a merge found impossible
    // afterwards could not give the units back.
    if (Vestrel::GameCore::Content::GetPrefab<MainCharacter>(
            [id](MainCharacter& unit) { return unit.id == id; }))
        return true;
    engine::Log::Error("No unit template for " + ToString(id) + ": the units stay as they are");
    return false;
}

void EmitMergeFx(const MainCharacter& unit) {
    const ItemID fx = ItemType::IsRange(unit.id) ? ItemID::Merge_fx_range : ItemID::Merge_fx_meele;
    if (Taviron::Item* item = Vestrel::GameCore::ContentPoolable::Emit(fx))
        item->transform().SetPosition(unit.transform().position());
}
}  // namespace

// Falls back on the main camera when there is no input manager. With neither it returns a default
// point, so callers get no sign of the failure.
engine::Vec3 GameManager::PointerWorld() const {
    if (const InputManager* input = InputManager::Instance()) return input->PointerWorld();
    const engine::Camera* camera = mainCamera.get();
    if (!camera) return {};
    engine::Vec3 at = camera->ScreenToWorld(engine::Input::mousePosition());
    at.z = 0;
    return at;
}

Slot* GameManager::HitSlot(engine::Vec3 point) const {
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({point.x, point.y}, {}, kHitDistance, LayerSlot);
    return hit ? hit.collider->gameObject().GetComponent<Slot>() : nullptr;
}

// Keeps the closest live slot, measured in x and y. There is no upper distance, so a pointer far
// off the board still picks one; without a live slot the result is null.
Slot* GameManager::NearestPlayerSlot(engine::Vec3 point) {
    Slot* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : Slot::allPlayerSlots) {
        Slot* slot = ref.get();
        if (!slot) continue;
        const engine::Vec3 at = slot->transform().position();
        const engine::Vec2 d{at.x - point.x, at.y - point.y};
        const float distance = d.Length();
        if (distance < best) best = distance, nearest = slot;
    }
    return nearest;
}

// Picks the fused unit by the chain's length: the id only chooses between the melee and ranged
// tables, and its own tier plays no part. Orders count from zero, so a chain of 3 yields the entry
// with mergeOrder 2.
ItemID GameManager::BonusMergeResult(ItemID id, int count) {
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    const std::vector<CharacterData>* kind = ItemType::IsMeele(id)   ? &registry.meelesMergerOrder
                                             : ItemType::IsRange(id) ? &registry.rangesMergerOrder
                                                                     : nullptr;
    if (!kind || kind->empty() || count < 1) return ItemID::None;
    for (const CharacterData& config : *kind)
        if (config.mergeOrder == count - 1) return config.id;
    // Longer than the kind's tiers: the layouts never offer it, and the top tier is the fair answer.
    return std::max_element(
               kind->begin(), kind->end(),
               [](const CharacterData& a, const CharacterData& b) { return a.mergeOrder < b.mergeOrder; })
        ->id;
}

void GameManager::OnMouseDown() {
    // The press belongs to a button or a popup; a plain picture over the board (the tutorial's veil)
    // lets it by.
    if (engine::UiInput::TookPress()) return;
    if (isLevelBonus && mergeLineDone_) return;
    if (!battleFault_.empty()) return;  // a board that cannot be fought keeps its formation as it is
    Slot* slot = HitSlot(PointerWorld());
    if (isLevelBonus) return PressBonus(slot);
    if (!slot || slot->side() != CharacterSide::Player || !slot->content()) return;
    // A drag left open on another slot is undone first, or its unit would stay lifted and out of
    // place once dragSlot points elsewhere.
    if (dragging && dragSlot.get() != slot) CancelDrag();
    // Both start on the same slot, so a release without a move finds the target equal to the
    // source and merely puts the unit back.
    nextSlot = dragSlot = slot;
    slot->SetHighlight(true);
    dragging = true;
}

void GameManager::PressBonus(Slot* slot) {
    GameEvent::OnClickMergeline.Invoke();
    // The start of a line that did not complete glows until the next press.
    if (Slot* old = dragSlot.get(); old && !dragging) old->SetHighlight(false);
    if (!slot || slot->side() != CharacterSide::Player || !slot->content()) return;
    nextSlot = dragSlot = slot;
    slot->SetHighlight(true);
    dragging = true;
    MergeLine* line = mergeLine.get();
    if (line) line->Show(true);
    // A press heard twice finds its slot chained already and keeps the line as it is.
    if (std::ranges::any_of(mergeList, [slot](const auto& ref) {
            const Slot* chained = ref.get();
            return chained && chained->position() == slot->position();
        }))
        return;
    if (line) {
        // The line keeps one point more than there are linked units: point 0 sits on the first
        // unit, and the last point is loose and follows the pointer. It has no length until the
        // pointer moves.
        line->SetPositionCount(2);
        line->SetPosition(0, slot->content()->BellyPosition());
        line->SetPosition(1, slot->content()->BellyPosition());
    }
    mergeList.emplace_back(slot);
}

void GameManager::OnMouseMove() {
    if (!dragging) return;
    Slot* from = dragSlot.get();
    MainCharacter* unit = from ? from->content() : nullptr;
    if (!unit) return;
    const engine::Vec3 point = PointerWorld();
    if (isLevelBonus) return MoveBonus(point, *unit);
    unit->transform().SetPosition(point);
    Lift(*unit, true);
    Slot* nearest = NearestPlayerSlot(point);
    if (!nearest || nearest == nextSlot.get()) return;
    if (Slot* old = nextSlot.get()) old->SetHighlight(false);
    nextSlot = nearest;
    // The target glows for an empty slot and for an equal unit it can merge with; a slot held for
    // a unit that could not be placed takes nothing.
    const MainCharacter* there = nearest->content();
    const LevelPrefab* layout = board();
    const bool held = layout && layout->IsHeld(nearest->position());
    // A slot holding a different unit stays dark, although a drop there swaps the two.
    nearest->SetHighlight(!held && (!there || (ItemType::CanMerge(there->id) && there->id == unit->id)));
}

void GameManager::MoveBonus(engine::Vec3 point, const MainCharacter& dragged) {
    MergeLine* line = mergeLine.get();
    // The list's size is the index of the loose point: with 3 units linked, points 0 to 2 are
    // fixed and point 3 follows the pointer.
    if (line && line->positionCount() > 0) line->SetPosition(static_cast<int>(mergeList.size()), point);
    Slot* nearest = NearestPlayerSlot(point);
    if (!nearest || nearest == nextSlot.get()) return;
    nextSlot = nearest;
    const MainCharacter* there = nearest->content();
    // Each link must match the first unit's id, which is why ReleaseBonus can read the kind from
    // the first slot. Passing over another unit doesn't break the chain, and links need not be
    // neighbours.
    if (!there || there->id != dragged.id) return;
    if (std::ranges::any_of(mergeList, [nearest](const auto& ref) {
            const Slot* chained = ref.get();
            return chained && chained->position() == nearest->position();
        }))
        return;
    if (line) {
        const int loose = static_cast<int>(mergeList.size());
        // The loose point is pinned to the new unit and a fresh one added: with 2 units linked,
        // point 2 is pinned, the count becomes 4 and point 3 is loose. The index is the old list
        // size, so the slot is appended afterwards.
        line->SetPosition(loose, there->BellyPosition());
        line->SetPositionCount(loose + 2);
        line->SetPosition(loose + 1, there->BellyPosition());
    }
    nearest->SetHighlight(true);
    mergeList.emplace_back(nearest);
    SoundManager::Play("BtnSelect");  // each link of the chain clicks into place
}

void GameManager::OnMouseUp() {
    Slot* from = dragSlot.get();
    if (!from) return;
    if (MainCharacter* unit = from->content()) Lift(*unit, false);
    if (isLevelBonus) return ReleaseBonus();
    ReleaseNormal(*from);
}

// Settles a drop: equal units merge, an empty slot takes the unit, a different unit trades places,
// and otherwise the unit returns to its source.
void GameManager::ReleaseNormal(Slot& from) {
    // The formation, a hero a merge unlocks and its selection: one save at the drop's end.
    const User::SaveScope drop;
    Slot* to = nextSlot.get();
    MainCharacter* unit = from.content();
    ItemID unlocked = ItemID::None;
    bool moved = false;
    const LevelPrefab* layout = board();
    // A drop on a held slot changes nothing: the unit goes back.
    if (to && unit && to != &from && !(layout && layout->IsHeld(to->position()))) {
        MainCharacter* target = to->content();
        if (target && target->id == unit->id) {
            nextMerge = ItemType::NextMerge(unit->id);
            if (nextMerge != ItemID::None && CanBuild(nextMerge)) {
                const UserHero* hero = User::Instance().GetHero(nextMerge);
                // The hero's state is read before the merge, but the unlock is only noted; it is
                // carried out once the drag fields are cleared.
                if (hero && !hero->Unlocked()) unlocked = nextMerge;
                Merge(from, *to, nextMerge);
                nextMerge = ItemID::None;
                moved = true;
            }
            // Two top-tier units: nothing moves.
        } else if (!target) {
            Place(*to, *unit);
            moved = true;
        } else {
            Swap(from, *to);
            moved = true;
        }
        if (LevelPrefab* layout = board())
            layout->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    }
    // After a swap the source holds the other unit, which Place has already handled, so the flag
    // keeps it from being placed a second time.
    if (MainCharacter* still = from.content(); still && !moved) Place(from, *still);
    if (Slot* target = nextSlot.get()) target->SetHighlight(false);
    from.SetHighlight(false);
    dragging = false;
    dragSlot = nextSlot = nullptr;
    // After the drag is over: the popup's opening leaves Prepare, which would cancel a drag.
    if (unlocked != ItemID::None) {
        User::Instance().UnlockHero(unlocked);
        PopupDoor::Open(NewCharacterRequest{.hero = unlocked});
    }
}

// Consumes both units and spawns the result in the target slot. The caller must have checked that
// both slots are filled and that a template exists, since nothing here brings the pair back.
void GameManager::Merge(Slot& from, Slot& to, ItemID next) {
    MainCharacter* dragged = from.content();
    MainCharacter* target = to.content();
    engine::Log::Info("Merge " + ToString(dragged->id) + " -> " + ToString(next));
    KillMergeHints();
    dragged->DestroyObj();
    GameEvent::OnMerge.Invoke(dragged);
    from.SetContent(nullptr);
    target->DestroyObj();
    GameEvent::OnMerge.Invoke(target);
    to.SetContent(nullptr);
    LevelPrefab* layout = board();
    MainCharacter* merged = layout ? layout->SpawnContent(next, to.position(), 1.f) : nullptr;
    if (!merged) return;
    EmitMergeFx(*merged);
    Pop(*merged);
    SoundManager::Play("Merge");
}

void GameManager::Swap(Slot& from, Slot& to) {
    MainCharacter* dragged = from.content();
    MainCharacter* other = to.content();
    // Both units are read first and both slots emptied before either is filled, so neither unit is
    // overwritten or held by two slots at once.
    from.SetContent(nullptr);
    to.SetContent(nullptr);
    Place(from, *other);
    Place(to, *dragged);
}

void GameManager::Place(Slot& slot, MainCharacter& unit) {
    // The world position is read before SetContent and put back after it, so that whatever
    // attaching does to the transform, the glide starts where the player let go.
    const engine::Vec3 was = unit.transform().position();
    slot.SetContent(&unit);
    engine::Transform& tf = unit.transform();
    tf.SetPosition(was);
    if (engine::Vec3::Distance(tf.localPosition, Slot::kContentOffset) < 1e-4f) {
        tf.localPosition = Slot::kContentOffset;
        return;
    }
    // Kept in a list so that CancelDrag can end glides still under way.
    glides_.push_back(engine::Tweens::MoveLocal(tf, Slot::kContentOffset, kGlideSeconds)
                          .SetEase(engine::Ease::OutCubic)
                          .Link(&unit.gameObject()));
    // Finished glides are dropped here, or the list would grow with each drop.
    std::erase_if(glides_, [](const engine::Tween& glide) { return !glide.IsActive(); });
}

void GameManager::ReleaseBonus() {
    const size_t n = mergeList.size();
    if (n < 2) {
        // Fewer than two units make no line. Since dragSlot stays set, the first slot keeps its
        // glow until PressBonus clears it, and the player may draw again.
        HideMergeLine();
        dragging = false;
        return;
    }
    const Slot* first = dragSlot.get();
    const ItemID kind = first && first->content() ? first->content()->id : ItemID::None;
    const ItemID result = BonusMergeResult(kind, static_cast<int>(n));
    // Checked while the units still stand, so a refused line leaves the formation whole.
    if (result == ItemID::None || !CanBuild(result)) {
        CancelDrag();
        return;
    }
    Slot* last = mergeList.back().get();
    for (const auto& ref : mergeList) {
        Slot* slot = ref.get();
        if (!slot) continue;
        slot->SetHighlight(false);
        if (MainCharacter* unit = slot->content()) {
            unit->DestroyObj();
            GameEvent::OnMerge.Invoke(unit);
        }
        slot->SetContent(nullptr);
    }
    KillMergeHints();
    LevelPrefab* layout = board();
    if (MainCharacter* fused =
            layout && last ? layout->SpawnContent(result, last->position(), 1.f) : nullptr) {
        const float scale = BonusMergeScale(static_cast<int>(n));
        // The size earned by the chain's length goes on the unit and the pop on its skeleton, so
        // the pop doesn't overwrite it.
        fused->transform().localScale = {scale, scale, 1};
        EmitMergeFx(*fused);
        Pop(*fused);
        SoundManager::Play("Merge");
        engine::Log::Info("Merge line " + std::to_string(n) + " x " + ToString(kind) + " -> " +
                          ToString(result));
    }
    HideMergeLine();
    dragging = false;
    dragSlot = nextSlot = nullptr;
    mergeLineDone_ = true;
    StartCoroutine(OnStart());
}

// The points and the list are reset together, because MoveBonus uses the list's size as an index
// into the line's points.
void GameManager::HideMergeLine() {
    if (MergeLine* line = mergeLine.get()) {
        line->Show(false);
        line->SetPositionCount(0);
    }
    mergeList.clear();
}

void GameManager::CancelDrag() {
    // This comes before the early return: glides outlast the drag that started them, so they must
    // end even when nothing is held.
    for (engine::Tween& glide : glides_) glide.Kill(true);
    glides_.clear();
    if (!dragging && !dragSlot.get()) return;
    if (Slot* from = dragSlot.get()) {
        if (MainCharacter* unit = from->content()) {
            Lift(*unit, false);
            unit->transform().localPosition = Slot::kContentOffset;
        }
        from->SetHighlight(false);
    }
    if (Slot* target = nextSlot.get()) target->SetHighlight(false);
    // The glows are put out while the list still names the slots; HideMergeLine empties it.
    for (const auto& ref : mergeList)
        if (Slot* slot = ref.get()) slot->SetHighlight(false);
    HideMergeLine();
    dragging = false;
    dragSlot = nextSlot = nullptr;
}

void GameManager::KillMergeHints() {
    for (const auto& ref : canMergeFxList)
        if (Taviron::Item* hint = ref.get()) hint->Kill();
    canMergeFxList.clear();
}

void GameManager::ShowCanMergeFx() {
    KillMergeHints();
    const User& user = User::Instance();
    // At PlayingLevel 0 the hints wait for the Level2 tutorial to be completed; from 1 on they
    // show regardless.
    if (user[ItemID::PlayingLevel] <= 0 && !user.IsCompletedTutID(TutID::Level2)) return;
    const std::vector<MainCharacter*> units =
        Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>([](MainCharacter& unit) {
            return unit.characterSide == CharacterSide::Player && ItemType::CanMerge(unit.id);
        });
    if (units.size() < 2) return;
    for (MainCharacter* unit : units) {
        // The count includes the unit itself, so a pair gives 2. Three equal units get three
        // hints, and a unit alone of its id gets none.
        const auto partners = std::ranges::count_if(
            units, [unit](const MainCharacter* other) { return other->id == unit->id; });
        if (partners < 2) continue;
        if (Taviron::Item* hint = Vestrel::GameCore::ContentPoolable::Emit(ItemID::CanMerge_fx)) {
            hint->transform().SetPosition(unit->transform().position());
            if (auto* marker = dynamic_cast<CanMergeFx*>(hint)) marker->Follow(unit);
            canMergeFxList.emplace_back(hint);
        }
    }
}
