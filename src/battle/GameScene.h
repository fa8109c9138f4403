#pragma once
// The battle scene's main object. Its start runs the common scene start and then builds the
// battle screen's interface (Init). The scene itself — camera, arena background and the 5 x 6
// board outline — is made by Build, registered under the name "GameScene".
#include "battle/BaseScene.h"
#include "engine/core/Scene.h"

class GameScene : public Korvel::Core::BaseScene {
public:
    GameScene() { sceneName = Korvel::Core::SceneName::GameScene; }

    void Start() override;
    void Init() override {}

    static void Build(engine::Scene& scene);
    // World layout of the board: slot size and the centre of the lower-left slot.
    static constexpr int kColumns = 5, kRows = 6;
    static constexpr float kSlotSize = 1.56f;
    static engine::Vec2 SlotCenter(int column, int row);

    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};
