#pragma once
// A physics body for its object and every collider beneath it. Dynamic bodies are moved by the
// world and write their pose back to the Transform after each step; kinematic and static bodies
// follow the Transform (the game moves projectiles by tweens and code, the world only finds their
// contacts). Colliders without a body of their own become static colliders.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;
struct b2Transform;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Rigidbody2D();
    ~Rigidbody2D() override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // A force acts over the next step only (as a single push); an impulse changes velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    Vec2 position() const;
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class Physics2D;
    friend class Collider2D;
    void ApplySettings();  // type, rotation lock, gravity and drag, before a step
    // Before a step: where the game moved the object. With `movePoses` false Box2D is told only at
    // the next PlacePose (a world where nothing moves by itself needs no tree of where things are).
    void ReadTransform(bool movePoses = true);
    void PlacePose();
    b2Transform PlacedAt() const;  // the body's pose now, whether or not Box2D was told yet
    void WriteTransform();         // after a step, dynamic bodies only
    void Release();

    b2Body* body_ = nullptr;
    size_t physicsIndex_ = 0;
    bool registered_ = false;
    // The Transform as this body last left it; a difference means the game moved the object.
    Vec2 writtenPosition_;
    float writtenAngle_ = 0;
    bool poseBehind_ = false;  // Box2D still has the body where it stood before writtenPosition_
    Vec2 positionBeforeStep_;
    float angleBeforeStep_ = 0;
    // The object's world pose as ReadTransform last worked it out, for the matrix of `readStamp_`.
    Vec2 readPosition_;
    float readAngle_ = 0;
    std::array<float, 2> readTurn_{};  // the matrix's a and b the angle was found from
    uint64_t readStamp_ = 0;
    RigidbodyType2D builtType_ = RigidbodyType2D::Dynamic;
    bool builtFreezeRotation_ = false;
};

}  // namespace engine
