#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Tweens::Data* Tweens::FindData(uint64_t id) {
    for (auto& d : list_)
        if (d->id == id && !d->dead) return d.get();
    return nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = Tweens::FindData(id_)) d->ease = ease;
    return *this;
}
Tween& Tween::Unscaled(bool unscaled) {
    if (auto* d = Tweens::FindData(id_)) d->unscaled = unscaled;
    return *this;
}
Tween& Tween::Delay(float seconds) {
    if (auto* d = Tweens::FindData(id_)) d->delay = seconds;
    return *this;
}
Tween& Tween::Loops(int count) {
    if (auto* d = Tweens::FindData(id_)) d->loops = count;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* d = Tweens::FindData(id_)) d->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::Link(const Object* object) {
    if (auto* d = Tweens::FindData(id_); d && object) {
        d->linked = true;
        d->linkSlot = object->slot();
        d->linkGeneration = object->generation();
    }
    return *this;
}
void Tween::Kill(bool complete) {
    Tweens::Data* d = Tweens::FindData(id_);
    if (!d) return;
    if (complete) {
        Tweens::Finish(*d);
    } else {
        d->dead = true;
    }
}
bool Tween::IsActive() const { return Tweens::FindData(id_) != nullptr; }

Tween Tweens::Add(float from, float to, float duration, std::function<void(float)> setter) {
    std::unique_ptr<Data> d;
    if (spare_.empty()) {
        d = std::make_unique<Data>();
    } else {
        d = std::move(spare_.back());
        spare_.pop_back();
        *d = Data{};
    }
    d->id = nextId_++;
    d->from = from;
    d->to = to;
    d->duration = std::max(0.f, duration);
    d->setter = std::move(setter);
    const uint64_t id = d->id;
    list_.push_back(std::move(d));
    return Tween(id);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Add(from, to, duration, std::move(setter));
}

Tween Tweens::AddTransform(Target target, Transform& transform, Vec3 from, Vec3 to, float duration) {
    Tween tween = Add(0, 1, duration, nullptr);
    Data& d = *list_.back();
    d.target = target;
    d.transform = &transform;
    d.fromV = from;
    d.toV = to;
    return tween.Link(&transform);
}

Tween Tweens::Move(Transform& transform, Vec3 to, float duration) {
    return AddTransform(Target::Position, transform, transform.position(), to, duration);
}

Tween Tweens::MoveLocal(Transform& transform, Vec3 to, float duration) {
    return AddTransform(Target::LocalPosition, transform, transform.localPosition, to, duration);
}

Tween Tweens::Scale(Transform& transform, Vec3 to, float duration) {
    return AddTransform(Target::Scale, transform, transform.localScale, to, duration);
}

void Tweens::Apply(Data& d, float k) {
    if (d.target == Target::Setter) {
        if (d.setter) d.setter(k);
        return;
    }
    Transform* t = d.transform.get();
    if (!t) return;
    const Vec3 v = Vec3::Lerp(d.fromV, d.toV, k);
    if (d.target == Target::Position)
        t->SetPosition(v);
    else if (d.target == Target::LocalPosition)
        t->localPosition = v;
    else
        t->localScale = v;
}

namespace {
// The setter keeps only a handle, which std::function holds without allocating.
template <int Axis>
Tween MoveAxis(Transform& transform, float to, float duration) {
    const Vec3 at = transform.position();
    const float from = Axis == 0 ? at.x : at.y;
    Ref<Transform> t(&transform);
    return Tweens::Value(from, to, duration,
                         [t](float v) {
                             if (auto* tr = t.get()) {
                                 Vec3 p = tr->position();
                                 (Axis == 0 ? p.x : p.y) = v;
                                 tr->SetPosition(p);
                             }
                         })
        .Link(&transform);
}
}  // namespace

Tween Tweens::MoveX(Transform& transform, float to, float duration) {
    return MoveAxis<0>(transform, to, duration);
}
Tween Tweens::MoveY(Transform& transform, float to, float duration) {
    return MoveAxis<1>(transform, to, duration);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    return Add(0, 0, seconds, nullptr).OnComplete(std::move(callback));
}

void Tweens::Finish(Data& d) {
    if (d.dead) return;
    d.dead = true;
    Apply(d, Evaluate(d.ease, 1.f) * (d.to - d.from) + d.from);
    if (d.onComplete) {
        auto callback = std::move(d.onComplete);
        callback();
    }
}

void Tweens::Tick() {
    ++ticking_;
    const size_t count = list_.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        Data& d = *list_[i];
        if (d.dead) continue;
        if (d.linked && !Object::Find(d.linkSlot, d.linkGeneration)) {
            d.dead = true;
            continue;
        }
        const float dt = d.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (d.delay > 0) {
            d.delay -= dt;
            if (d.delay > 0) continue;
            d.elapsed = -d.delay;
            d.delay = 0;
        } else {
            d.elapsed += dt;
        }
        try {
            // Frame times add up in floats: within a microsecond of the end is the end.
            if (d.elapsed >= d.duration - 1e-5f) {
                if (d.loops > 1 || d.loops < 0) {
                    if (d.loops > 1) --d.loops;
                    d.elapsed = d.duration > 0 ? std::fmod(d.elapsed, d.duration) : 0;
                    Apply(d, d.from + (d.to - d.from) * Evaluate(d.ease, d.elapsed / d.duration));
                } else {
                    Finish(*list_[i]);
                }
            } else {
                Apply(d, d.from + (d.to - d.from) * Evaluate(d.ease, d.elapsed / d.duration));
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("tween failed: ") + e.what());
            list_[i]->dead = true;
        }
    }
    --ticking_;
    if (ticking_ == 0) Sweep();
}

void Tweens::Sweep() {
    // By hand rather than stable_partition, which takes a buffer from the heap on every call.
    size_t kept = 0;
    for (auto& d : list_) {
        if (d->dead) {
            d->setter = nullptr;  // let go of what the callbacks hold
            d->onComplete = nullptr;
            spare_.push_back(std::move(d));
        } else if (&list_[kept++] != &d) {
            list_[kept - 1] = std::move(d);
        }
    }
    list_.resize(kept);
}

void Tweens::KillLinked(const Object* object) {
    for (auto& d : list_)
        if (d->linked && d->linkSlot == object->slot() && d->linkGeneration == object->generation())
            d->dead = true;
}

void Tweens::KillAll() {
    for (auto& d : list_) d->dead = true;
    if (ticking_ == 0) list_.clear();
}

void Tweens::Reserve(size_t count) {
    if (list_.capacity() < count) list_.reserve(count);
    if (spare_.capacity() < count) spare_.reserve(count);
    while (list_.size() + spare_.size() < count) spare_.push_back(std::make_unique<Data>());
}

size_t Tweens::Count() {
    return static_cast<size_t>(
        std::count_if(list_.begin(), list_.end(), [](const auto& d) { return !d->dead; }));
}

}  // namespace engine
