#pragma once
// The bonus level's merge line: the points the board controller gives it, drawn through the engine's
// LineRenderer as a bright band inside a soft glow, with a glowing node on every chained unit and a
// ring where the finger is (the last point is the loose end). The board controller owns one, made
// with the battle scene (Create), and uses it as a line renderer: points in world space, shown or
// hidden. The look is redone each frame from the points, so the controller only sets them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

class MergeLine : public engine::Component {
public:
    static constexpr int kMaxNodes = 16;  // every player slot chained, and the finger

    static MergeLine& Create();

    int positionCount() const;
    // Grows with copies of the last point (zero for the first); shrinks from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, engine::Vec3 point);
    engine::Vec3 GetPosition(int index) const;
    void Show(bool shown);
    bool shown() const;

    void LateUpdate() override;

private:
    engine::LineRenderer* core_ = nullptr;
    engine::LineRenderer* glow_ = nullptr;
    std::vector<engine::SpriteRenderer*> nodes_;
    engine::SpriteRenderer* tip_ = nullptr;
    float clock_ = 0;
};
