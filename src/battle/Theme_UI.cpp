#include "battle/Theme_UI.h"

#include "battle/BaseScene.h"

using Korvel::Core::BaseScene;
using Korvel::Core::SceneName;

void Theme_UI::OnEnable() {
    if (BaseScene::currentSceneName == SceneName::SplashScene)
        if (BaseScene* scene = BaseScene::Instance())
            if (auto splashTheme = scene->SplashTheme()) BaseScene::theme = *splashTheme;
    for (const ThemeItems& item : themeObjectsList)
        for (const auto& ref : item.listObjects)
            if (engine::GameObject* object = ref.get()) object->SetActive(item.theme == BaseScene::theme);
}

void Theme_UI::SetActive(bool active) { gameObject().SetActive(active); }
