#pragma once
// Tweens: a value animated from a start to an end over a duration along an easing curve, on
// scaled game time or unscaled real time, with a completion callback. A tween may be linked to an
// object and dies with it, so no tween ever writes into a destroyed object. Moves, scales and
// fades are value tweens with a setter; the interface adds its own (Image colour, Slider value).
//
//     Tweens::Value(slider->value, 0.8f, 3.f, [s = Ref<Slider>(slider)](float v) { ... })
//         .Link(slider).Unscaled().OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& Unscaled(bool unscaled = true);
    Tween& Delay(float seconds);
    Tween& Loops(int count);  // -1 repeats for ever
    Tween& OnComplete(std::function<void()> callback);
    Tween& Link(const Object* object);
    // Stops the tween; with complete, jumps to the end value and runs the completion first.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class Tweens {
public:
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    static Tween Move(Transform& transform, Vec3 to, float duration);
    static Tween MoveLocal(Transform& transform, Vec3 to, float duration);
    static Tween Scale(Transform& transform, Vec3 to, float duration);
    // One world coordinate only; small enough to start mid-battle without allocating.
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    // Waits `seconds` then runs the callback (a tween with nothing to animate).
    static Tween DelayedCall(float seconds, std::function<void()> callback);

    static void Tick();
    static void KillLinked(const Object* object);
    static void KillAll();
    static size_t Count();
    // Makes room for `count` tweens running at once: their records and both lists, so reaching
    // that many (every damage number of a blow that hits a whole formation) allocates nothing.
    static void Reserve(size_t count);

private:
    friend class Tween;
    // What a tween writes each step: its setter, or a transform's position, local position or
    // scale (kept here rather than in a setter, whose captures outgrow std::function's own room and
    // would allocate at every pop of a counter).
    enum class Target : uint8_t { Setter, Position, LocalPosition, Scale };
    struct Data {
        uint64_t id;
        float from, to, duration;
        std::function<void(float)> setter;
        Target target = Target::Setter;
        Ref<Transform> transform;
        Vec3 fromV{}, toV{};
        std::function<void()> onComplete;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        float delay = 0, elapsed = 0;
        int loops = 1;
        bool linked = false;
        uint32_t linkSlot = 0, linkGeneration = 0;
        bool dead = false;
    };
    static Data* FindData(uint64_t id);
    static Tween Add(float from, float to, float duration, std::function<void(float)> setter);
    static void Finish(Data& d);
    // Writes the eased value `k` of the tween into what it animates.
    static void Apply(Data& d, float k);
    static Tween AddTransform(Target target, Transform& transform, Vec3 from, Vec3 to, float duration);
    // Moves the finished tweens out of the list into the spares.
    static void Sweep();
    static inline std::vector<std::unique_ptr<Data>> list_;
    // Finished tweens kept for the next ones: damage numbers start a few every hit.
    static inline std::vector<std::unique_ptr<Data>> spare_;
    static inline uint64_t nextId_ = 1;
    static inline int ticking_ = 0;
};

}  // namespace engine
