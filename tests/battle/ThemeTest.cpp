#include <gtest/gtest.h>

#include "app/Session.h"
#include "battle/BaseScene.h"
#include "battle/Theme_UI.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using Korvel::Core::BaseScene;
using Korvel::Core::SceneName;
using Korvel::Core::Theme;

namespace {
struct ThemeFixture : ::testing::Test {
    void SetUp() override {
        Session::Reset();
        engine::SceneManager::Register("Blank", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Blank");
    }
    void TearDown() override { Session::Reset(); }
    // A Theme_UI (made inactive) listing one object per theme.
    Theme_UI& Make(engine::GameObject*& normal, engine::GameObject*& noel) {
        auto& holder = engine::GameObject::Create("Holder");
        holder.SetActive(false);
        normal = &engine::GameObject::Create("NormalOnly");
        noel = &engine::GameObject::Create("NoelOnly");
        auto& ui = holder.AddComponent<Theme_UI>();
        ui.themeObjectsList = {{Theme::Normal, {normal}}, {Theme::Noel, {noel, nullptr}}};
        return ui;
    }
};
}  // namespace

TEST_F(ThemeFixture, ShowsOnlyTheObjectsOfTheCurrentTheme) {
    const struct {
        Theme theme;
        bool normalShown, noelShown;
    } cases[] = {{Theme::Normal, true, false}, {Theme::Noel, false, true}};
    for (const auto& c : cases) {
        engine::GameObject *normal, *noel;
        Theme_UI& ui = Make(normal, noel);
        BaseScene::theme = c.theme;
        BaseScene::currentSceneName = SceneName::GameScene;
        ui.SetActive(true);
        EXPECT_EQ(normal->activeSelf(), c.normalShown);
        EXPECT_EQ(noel->activeSelf(), c.noelShown);
        ui.SetActive(false);
    }
}
