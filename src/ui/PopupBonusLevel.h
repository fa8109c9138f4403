#pragma once
// The bonus-level offer, opened by the lucky spin as it closes when the new level has a bonus
// level that was never offered. Play starts the bonus level (free at the first bonus level, after
// a rewarded video at every later one); the close button, shown after 3 s, declines and the next
// normal level follows, and so does the back key once that button shows (before, it does
// nothing: the board is already swept, so the offer must lead somewhere). Either way the battle
// scene is loaded at once, without the loader. Fireworks go off every second while it waits.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "ui/Popup.h"

class PopupBonusLevel : public Korvel::Core::Popup {
public:
    static constexpr float kCloseDelay = 3, kFireworkGap = 1;

    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::GameObject> ads;  // the video mark on the play button
    std::vector<engine::Ref<engine::GameObject>> listPos;
    bool isContinue = false;

    static void BuildTemplate(engine::GameObject& root);
    // The play is free at the first bonus level's entry.
    static bool IsFree(std::int32_t playingLevel);

    void OnShow() override;
    void OnPlay();
    void Play();
    void Decline();

private:
    engine::Routine ShowClose();
    engine::Routine Fireworks();
    void Leave(bool playBonus);
    bool leaving_ = false;
};
