#pragma once
// The start-up scene. Its start routine brings the game up one step per frame — profile, sound,
// haptics, session count, ads, collection, timers, shop, the optional wait for an app-open ad,
// first-start tutorial marks, daily counters — and then loads the battle scene through the loader.
// It lives with the program's entry point because it is the one place that starts every layer.
#include "battle/BaseScene.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionReset.h"

class SplashScene : public Korvel::Core::BaseScene {
public:
    Korvel::Core::Theme _theme = Korvel::Core::Theme::Normal;

    SplashScene() { sceneName = Korvel::Core::SceneName::SplashScene; }
    void Start() override;
    std::optional<Korvel::Core::Theme> SplashTheme() const override { return _theme; }
    engine::Routine StartUp();
    bool finished() const { return finished_; }

    // The theme the next built splash scene takes (the command line's --theme).
    static inline Korvel::Core::Theme editorTheme = Korvel::Core::Theme::Normal;
    static inline const engine::SessionReset resets_{editorTheme};
    static void Build(engine::Scene& scene);
    // The daily counters' rule, on its own for tests: today's day of the year against the stored one.
    static void UpdateDailyCounters(int today);

private:
    bool finished_ = false;
};
