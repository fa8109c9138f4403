#pragma once
// The loading overlay that lives for the whole process: a full-screen cover with the game's title,
// a progress bar and a "Loading..." label. At start-up it fakes progress while the start-up routine
// runs; LoadScene then loads a scene asynchronously and fades the cover out once the scene is there.
// Its animations run on unscaled time so a paused game does not stall them. Between battles the
// cover is a plain sheet of the splash's night colour: the splash picture fading over the new board
// would show through it as a ghost, a plain colour just lifts.
#include <string>

#include "core/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Korvel::Core {

class Loader : public Singleton<Loader> {
public:
    engine::Ref<engine::CanvasGroup> splashBG;
    engine::Ref<engine::GameObject> coverArt;  // the splash picture and the logo, start-up only
    engine::Ref<engine::GameObject> objProgress;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> txtLoading;
    engine::RoutineHandle txtLoadingRoutine;
    const engine::WaitSeconds& txtLoadingDelay;

    Loader();

    // Builds the overlay (cover, title, bar, label) as a persistent object and returns it.
    static Loader& Create();

    void FakeLoading();
    void LoadScene(const std::string& sceneName);
    engine::Routine IE_TextLoading();
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine IE_LoadScene(std::string sceneName);
    void SetBar(float value);
    engine::Tween barTween_;
    engine::Tween fadeTween_;
};

}  // namespace Korvel::Core
