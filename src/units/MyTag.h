#pragma once
// The object tags of the game, by their engine names.
enum class TagID { Player = 0, Enemy = 1, Food = 2, Bullet = 3, Default = 4, Untagged = 5, Pet = 6 };

class MyTag {
public:
    static constexpr const char* Get(TagID id) {
        constexpr const char* names[] = {"Player", "Enemy", "Food", "Bullet", "Default", "Untagged", "Pet"};
        const int i = static_cast<int>(id);
        return i >= 0 && i < 7 ? names[i] : "Untagged";
    }
};
