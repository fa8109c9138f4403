#include "battle/OpeningSkills.h"

#include <algorithm>
#include <cmath>

#include "battle/BoardGeometry.h"
#include "battle/Slot.h"
#include "core/ILiveContent.h"
#include "engine/core/Random.h"
#include "units/MainCharacter.h"

namespace {

// `line` picks the shared coordinate, `rank` the one whose smallest value wins.
template <class Line, class Rank>
std::optional<size_t> SharedLineTarget(const std::vector<int2>& positions, Line line, Rank rank) {
    if (positions.empty()) return std::nullopt;
    std::optional<size_t> best;
    for (size_t i = 0; i < positions.size(); ++i) {
        const bool shared = std::ranges::any_of(positions, [&, i](const int2& other) {
            return &other != &positions[i] && line(other) == line(positions[i]);
        });
        if (shared && (!best || rank(positions[i]) < rank(positions[*best]))) best = i;
    }
    if (best) return best;
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positions.size())));
}

std::vector<int2> Positions(const std::vector<MainCharacter*>& enemies) {
    std::vector<int2> out;
    for (const MainCharacter* unit : enemies) {
        const auto* slot = dynamic_cast<const Slot*>(unit->boardSlot.get());
        out.push_back(slot ? slot->position() : int2{});
    }
    return out;
}

MainCharacter* At(const std::vector<MainCharacter*>& enemies, std::optional<size_t> index) {
    return index ? enemies[*index] : nullptr;
}

}  // namespace

std::optional<size_t> OpeningSkills::CabTargetIndex(const std::vector<int2>& positions) {
    return SharedLineTarget(
        positions, [](int2 p) { return p.y; }, [](int2 p) { return p.x; });
}

std::optional<size_t> OpeningSkills::GunTargetIndex(const std::vector<int2>& positions) {
    return SharedLineTarget(
        positions, [](int2 p) { return p.x; }, [](int2 p) { return p.y; });
}

OpeningSkills::BallShot OpeningSkills::BallTarget() {
    const bool fromRight = engine::Random::Range(0, 100) > 50;
    const float aimY = engine::Random::Range(3.4f, 6.f);
    const float startX = fromRight ? 6.f : 0.f, aimX = fromRight ? -1.f : 7.8f;
    return {{startX, -10.f, 0.f}, {aimX, aimY, 0.f}};
}

std::vector<size_t> OpeningSkills::IceStunIndices(size_t n) {
    std::vector<size_t> chosen;
    IceStunIndices(n, chosen);
    return chosen;
}

void OpeningSkills::IceStunIndices(size_t n, std::vector<size_t>& chosen) {
    chosen.clear();
    if (n < 2) return;
    while (chosen.size() < n / 2) {
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        if (std::ranges::find(chosen, pick) == chosen.end()) chosen.push_back(pick);
    }
}

std::vector<MainCharacter*> OpeningSkills::LivingEnemies() {
    // A unit off the board has no row or column to be aimed by.
    return Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>([](MainCharacter& unit) {
        return unit.characterSide == CharacterSide::Enemy && unit.hp() > 0 &&
               dynamic_cast<const Slot*>(unit.boardSlot.get()) != nullptr;
    });
}

MainCharacter* OpeningSkills::CabTarget(const std::vector<MainCharacter*>& enemies) {
    return At(enemies, CabTargetIndex(Positions(enemies)));
}

MainCharacter* OpeningSkills::GunTarget(const std::vector<MainCharacter*>& enemies) {
    return At(enemies, GunTargetIndex(Positions(enemies)));
}

engine::Vec3 OpeningSkills::World(engine::Vec3 boardPoint) {
    constexpr float slot = BoardGeometry::kSlotSize;
    const float x = BoardGeometry::SlotCenter(0, 0).x + boardPoint.x;
    // Through the row centres, so the lane between the halves opens where it does on the board.
    const float row = boardPoint.y / slot;
    const int below = std::clamp(static_cast<int>(std::floor(row)), 0, BoardGeometry::kRows - 2);
    const float from = BoardGeometry::SlotCenter(0, below).y, to = BoardGeometry::SlotCenter(0, below + 1).y;
    return {x, from + (to - from) * (row - static_cast<float>(below)), boardPoint.z};
}

float OpeningSkills::EnterX(float boardX, const engine::Rect& view) {
    return std::min(World({boardX, 0, 0}).x, view.x - kOffView);
}

float OpeningSkills::LeaveX(float boardX, const engine::Rect& view) {
    return std::max(World({boardX, 0, 0}).x, view.x + view.w + kOffView);
}

float OpeningSkills::GunRoadY(const engine::Rect& view) {
    return std::max(World(kGunEmit).y, view.y + kGunAboveBottom);
}
