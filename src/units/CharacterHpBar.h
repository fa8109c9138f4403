#pragma once
// CharacterHpBar: the module that keeps a hit-point bar over its unit, filled by hp / maxHP. The
// bar is a pooled item under the module; it goes back to its pool when the unit is merged away or
// dies. Large units (scale 1.1 or more) carry it at (0, 1.6, 0) whatever the authored offset.
#include <cstdint>

#include "core/ContentRef.h"
#include "engine/core/Vec3.h"
#include "units/BaseCharacterModule.h"

namespace engine {
class Transform;
}
class CharacterHpBarItem;

class CharacterHpBar : public BaseCharacterModule {
public:
    Vestrel::GameCore::ContentRef<CharacterHpBarItem> barItem;
    engine::Transform* slider = nullptr;  // the bar's fill
    int maxHP = 0;
    engine::Vec3 offset{0, 1.6f, 0};

    void Init() override;
    void OnHpChanged();
    void OnMerge(MainCharacter* _root);
    void OnDie() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StopListening();
    void RemoveBar();
    std::uint32_t hpToken_ = 0;
    bool listening_ = false;
    bool subscribed_ = false;
};
