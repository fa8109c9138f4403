#pragma once
// The two named layers a template may ask for by name. Units actually stand on the physics layers
// of PhysicsLayers (by side); these names are kept for templates that ask for them.
enum class LayerID { Character = 0, Enemy = 1 };

class MyLayer {
public:
    static constexpr const char* Get(LayerID id) { return id == LayerID::Enemy ? "Enemy" : "Character"; }
};
