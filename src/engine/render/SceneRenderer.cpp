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
    const std::vector<Renderable*>& enabled = Renderable::Enabled();
    // As much room as the list itself has, which grows by doubling: a battle drawing more than ever
    // before does not make the copy grow by a few pointers each time.
    if (sorted_.capacity() < enabled.size()) sorted_.reserve(enabled.capacity());
    sorted_.assign(enabled.begin(), enabled.end());
    std::sort(sorted_.begin(), sorted_.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence() < b->sequence();
    });
    for (Renderable* r : sorted_) r->Draw(*camera, renderer);
}

}  // namespace engine
