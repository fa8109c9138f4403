#pragma once
// Base of everything drawn in the world (sprites, lines, skeletons): a sorting layer and an order
// within it. Enabled renderables are kept in one list that the scene renderer sorts every frame.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Renderer;

class Renderable : public Component {
public:
    int sortingLayer = 0;  // SortingLayers::Id
    int sortingOrder = 0;

    void SetSortingLayer(const char* name);
    virtual void Draw(const Camera& camera, Renderer& renderer) = 0;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    static const std::vector<Renderable*>& Enabled();
    uint64_t sequence() const { return sequence_; }

private:
    uint64_t sequence_ = 0;
};

}  // namespace engine
