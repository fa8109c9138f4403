#pragma once
// A pooled effect (impacts, hand flashes, charge glows, death bursts): plays one of its sounds
// when emitted and ends with its pooled lifetime. Over that life its picture may grow, turn and
// fade out, as its authored template says; a still effect just shows.
#include <string>
#include <vector>

#include "core/Item.h"

namespace engine {
class SpriteRenderer;
}

class FxItem : public Taviron::Item {
public:
    std::vector<std::string> clips;
    engine::SpriteRenderer* picture = nullptr;  // on a child, so the effect's own scale stays its placer's
    float size = 0.8f;
    float growFrom = 1, growTo = 1;
    float spin = 0;  // degrees over its life
    bool fade = false;

    void Initialize() override;
    void Update() override;

private:
    bool Moves() const { return growFrom != growTo || spin != 0 || fade; }
    void Animate();
    float age_ = 0;
};
