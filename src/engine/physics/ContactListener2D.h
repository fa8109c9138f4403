#pragma once
// Receives the contacts of the colliders on its own object. A component opts in by deriving from
// this as well as from Component (a bullet: `class Bullet : public Taviron::Item, public
// engine::ContactListener2D`); a separate interface keeps game classes free of a second Component
// base. Physics2D calls these after the world step, never from inside Box2D, and only while both
// objects still exist and the listener is active and enabled, so a handler may destroy, disable or
// pool either object.
namespace engine {

class Collider2D;

class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    // `other` began to overlap one of this object's colliders, one of the two being a trigger.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    // `other` stopped overlapping while both still exist and stay enabled.
    virtual void OnTriggerExit2D(Collider2D& other) {}
    // Two solid colliders touched for the first time (a ball on a wall).
    virtual void OnCollisionEnter2D(Collider2D& other) {}
};

}  // namespace engine
