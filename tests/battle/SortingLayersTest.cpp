#include <gtest/gtest.h>

#include <algorithm>

#include "app/Session.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SortingLayers.h"
#include "units/MySortingLayer.h"

// Every layer the units draw on exists in the battle scene and lies above the board; a name the
// scene does not define would fall back to "Default", under the slots.
TEST(BattleSortingLayers, UnitsDrawAboveTheBoard) {
    engine::SceneManager::Register("GameScene", GameScene::Build);
    engine::SceneManager::LoadSceneNow("GameScene");
    const auto& names = engine::SortingLayers::Names();
    for (SortingLayerID id : {SortingLayerID::Character, SortingLayerID::UI, SortingLayerID::Background,
                              SortingLayerID::Foreground})
        EXPECT_NE(std::find(names.begin(), names.end(), MySortingLayer::Get(id)), names.end())
            << MySortingLayer::Get(id);
    EXPECT_GT(engine::SortingLayers::Id(MySortingLayer::Get(SortingLayerID::Character)),
              engine::SortingLayers::Id("Board"));
    Session::Reset();
}
