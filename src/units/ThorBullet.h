#pragma once
// The blast at the target: placed at the target's feet and given its shooter and attack
// (SetRoot), it strikes at once every living opponent within explosionRadius of where it stands,
// each with the attack's damage, then only shows itself (a bolt from the sky, a ring spreading to
// the edge of its reach) until its pooled lifetime ends.
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/core/Object.h"

struct AnimData;
class MainCharacter;
namespace engine {
class SpriteRenderer;
}

class ThorBullet : public Taviron::Item {
public:
    float explosionRadius = 1.5f;
    const AnimData* animData = nullptr;  // the attack that called it, read in SetRoot only
    engine::Ref<MainCharacter> root;
    engine::SpriteRenderer* bolt = nullptr;
    engine::SpriteRenderer* ring = nullptr;
    std::vector<std::string> sounds;  // one plays as it strikes

    ThorBullet();
    void SetRoot(MainCharacter* _root, const AnimData* _animData);

    void Initialize() override;
    void Update() override;
    void OnKill() override;

private:
    void Animate();
    std::vector<MainCharacter*> caught_;  // room kept between blasts
    float age_ = 0;
};
