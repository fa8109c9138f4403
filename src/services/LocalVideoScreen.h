#pragma once
// What the player sees while the local ad back end "plays" a rewarded video: the game dimmed behind
// a card with the video badge and a bar that fills for the video's length. It catches every press,
// as a real full-screen ad would, so nothing on the battle screen can be used meanwhile. The ad
// manager makes it on its own persistent object and shows it around each local video.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace MyGame {

class LocalVideoScreen : public engine::Component {
public:
    // A hidden screen under `parent`.
    static LocalVideoScreen& Create(engine::GameObject& parent);

    void Show(float seconds);
    void Hide();
    bool WantsUpdate() const override { return false; }

private:
    engine::Ref<engine::Image> bar_;
};

}  // namespace MyGame
