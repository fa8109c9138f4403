#pragma once
// Shows each listed object only in its theme (the winter-holiday skin swaps backgrounds and
// decorations). Applied whenever its object becomes active.
#include <vector>

#include "core/SceneState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

struct ThemeItems {
    Korvel::Core::Theme theme = Korvel::Core::Theme::Normal;
    std::vector<engine::Ref<engine::GameObject>> listObjects;
};

class Theme_UI : public engine::Component {
public:
    std::vector<ThemeItems> themeObjectsList;

    void OnEnable() override;
    void SetActive(bool active);
    bool WantsUpdate() const override { return false; }
};
