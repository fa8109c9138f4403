#pragma once
// What units read from the layers above them: the board controller's arena bounds, the battle
// screen's opening wait, the battle state, the remote "show_skill" switch and whether the player
// has unlocked a battle skill. The board and the battle screen write these when they start; the
// defaults are the code defaults the board controller would give, and every session reset puts
// them back.
#include <functional>

#include "core/GameState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SessionReset.h"
#include "engine/render/Camera.h"

struct BattleContext {
    static inline float minX = -0.6f;
    static inline float maxX = 7.0f;
    static inline float minY = -1.0f;
    static inline float maxY = 9.0f;
    // GameScene.waitDuration: the opening pause in which the player may cast skills.
    static inline float waitDuration = 0.0f;
    // The battle state (GameManager.state); none reads as Playing.
    static inline std::function<GameState()> gameState;
    // FirebaseRemote.GetShowSkill; none reads as on.
    static inline std::function<bool()> showSkill;
    // Whether a skill of the card list other than ICE and None is unlocked; none reads as false.
    static inline std::function<bool()> hasUnlockedSkill;

    // The battle screen's overlay canvas for damage numbers and the battle camera they follow.
    static inline engine::Ref<engine::GameObject> overlayCanvas;
    static inline engine::Ref<engine::Camera> battleCamera;
    static inline const engine::SessionReset boundsReset_{minX, maxX, minY, maxY, waitDuration};
    static inline const engine::SessionReset hooksReset_{gameState, showSkill, hasUnlockedSkill,
                                                         overlayCanvas, battleCamera};

    static GameState State() { return gameState ? gameState() : GameState::Playing; }
    static bool ShowSkill() { return showSkill ? showSkill() : true; }
    static bool HasUnlockedSkill() { return hasUnlockedSkill ? hasUnlockedSkill() : false; }
};
