#pragma once
// The game's popup templates, one per popup the game opens, and the ones the manager makes at
// start-up (the notice and the loading popup, so the first failure shows without a build). A
// popup class adds its template here.
#include <vector>

#include "core/PopupID.h"
#include "engine/core/GameObject.h"
#include "ui/PopupTemplate.h"

class PopupTemplates {
public:
    static std::vector<PopupTemplate> All();
    static std::vector<PopupID> PreInstants();
    // The plain popup shown while a delayed open waits: a spinner over a light dim.
    static void BuildLoading(engine::GameObject& root);
};
