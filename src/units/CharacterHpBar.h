#pragma once
// CharacterHpBar: the module that keeps a hit-point bar over its unit, filled by hp / maxHP. The
// bar is a pooled item under the module; it goes back to its pool when the unit is merged away or
// dies. Large units (scale 1.1 or more) carry it at (0, 1.6, 0) whatever the authored offset.
// Every bar can be hidden at once (SetAllShown, the first levels' tutorial): a bar made while they
// are hidden starts hidden, so a unit bought or merged meanwhile shows none either.
#include <cstdint>

#include "core/ContentRef.h"
#include "engine/core/SessionReset.h"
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

    // Shows or hides the bar of every live unit, and of every unit set up until the next call;
    // answers how many bars stand now.
    static int SetAllShown(bool shown);
    static bool allShown() { return allShown_; }

private:
    void StopListening();
    void RemoveBar();
    std::uint32_t hpToken_ = 0;
    bool listening_ = false;
    bool subscribed_ = false;
    static inline bool allShown_ = true;
    static inline const engine::SessionReset resets_{allShown_};
};
