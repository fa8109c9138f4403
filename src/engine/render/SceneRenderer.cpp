#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace engine {

void SceneRenderer::DrawWorld(Renderer& renderer) {
    Camera* camera = Camera::main();
    renderer.Clear(camera ? camera->backgroundColor : Color::Black());
    if (!camera) return;
    sorted_.assign(Renderable::Enabled().begin(), Renderable::Enabled().end());
    std::sort(sorted_.begin(), sorted_.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence() < b->sequence();
    });
    for (Renderable* r : sorted_) r->Draw(*camera, renderer);
}

}  // namespace engine
