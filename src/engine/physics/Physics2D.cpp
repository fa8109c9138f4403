#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/Rigidbody2D.h"

// Box2D times the parts of every step for a profile (b2World::GetProfile) that nothing here reads,
// reading the system clock several times a step: with a ball in play that was a few percent of a
// simulated battle. These definitions take the place of the library's own timer (its calls to
// the timer go through the dynamic linker, which finds the program's definitions first), so a
// step reads no clock and the profile reads 0.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {
namespace {

constexpr size_t kScratchColliders = 64;

std::vector<Collider2D*> Reserved(size_t n) {
    std::vector<Collider2D*> list;
    list.reserve(n);
    return list;
}

// The ray casts' scratch lists: they keep their room between casts, with enough for a crowded ray
// from the program's start (not from its first cast, which may come in the middle of a battle).
std::vector<Collider2D*> castInside = Reserved(kScratchColliders);
std::vector<Collider2D*> castSeen = Reserved(kScratchColliders);

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool LayersCollide(const std::array<uint32_t, Physics2D::kLayerCount>& matrix, int a, int b) {
    if (a < 0 || a >= Physics2D::kLayerCount || b < 0 || b >= Physics2D::kLayerCount) return false;
    return (matrix[a] >> b) & 1u;
}

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

// One collider of a contact as it was when the contact was found; a collider disabled, pooled or
// destroyed since then no longer matches and is not told.
struct Side {
    Ref<Collider2D> collider;
    uint64_t id = 0;

    Collider2D* Valid() const {
        Collider2D* c = collider.get();
        if (!c || c->contactId() != id || !c->isActiveAndEnabled() || c->gameObject().IsDestroyed())
            return nullptr;
        return c;
    }
};

struct Contact {
    ContactKind kind;
    Side a, b;
};

struct Pair {
    Side lo, hi;  // lo.id < hi.id
    bool operator<(const Pair& o) const { return lo.id != o.lo.id ? lo.id < o.lo.id : hi.id < o.hi.id; }
    bool SameAs(const Pair& o) const { return lo.id == o.lo.id && hi.id == o.hi.id; }
};

Pair MakePair(Collider2D& a, Collider2D& b) {
    Side sa{Ref<Collider2D>(&a), a.contactId()}, sb{Ref<Collider2D>(&b), b.contactId()};
    return sa.id < sb.id ? Pair{sa, sb} : Pair{sb, sa};
}

struct State;
State* Holder();

// A collider's shape where it stands this step, and its bounds there.
struct Placed {
    Collider2D* collider;
    b2Transform at;
    b2AABB bounds;
};

class Filter : public b2ContactFilter {
public:
    explicit Filter(State& s) : state(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    State& state;
};

class Listener : public b2ContactListener {
public:
    explicit Listener(State& s) : state(s) {}
    void BeginContact(b2Contact* contact) override;
    State& state;
};

struct State {
    std::array<std::string, Physics2D::kLayerCount> names;
    std::array<uint32_t, Physics2D::kLayerCount> matrix{};
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    uint64_t nextContactId = 1;
    std::vector<Pair> pairs, found;
    std::vector<Placed> statics, moving;    // the shapes of this step's trigger search
    std::vector<Collider2D*> staticShapes;  // the static colliders of this step
    // The colliders `statics` was placed from: while the same ones stand, the list is kept between
    // steps (its order along x too), and only the shapes that moved are placed again.
    std::vector<Collider2D*> staticsFrom;
    bool staticsInOrder = false;  // `statics` was sorted along x once since it was placed
    std::vector<Contact> contacts, delivering;
    struct Listening {
        Ref<Component> component;
        ContactListener2D* listener;
    };
    std::vector<Listening> listeners;
    long long existingColliders = 0, existingBodies = 0;
    long long emptyShapes = 0;  // colliders built on a body with a shape too small for a fixture
    bool inCallbacks = false;
    Filter filter{*this};
    Listener listener{*this};
    b2World world{b2Vec2(0, -9.81f)};  // last, so it goes first and never sees a dead filter

    State() {
        listeners.reserve(8);  // the contact listeners of one object
        ResetLayers();
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
    }
    ~State();
    void ResetLayers() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        matrix.fill(0xFFFFFFFFu);
    }
};

// Set once the world is gone at exit: scenes destroyed after it must not touch its bodies.
bool worldGone = false;
State::~State() { worldGone = true; }

State* Holder() {
    if (worldGone) return nullptr;
    static State state;
    return &state;
}

bool Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers are found by Physics2D::FindTriggers; Box2D only handles solid contacts.
    if (a->IsSensor() || b->IsSensor()) return false;
    return LayersCollide(state.matrix, ColliderOf(a)->gameObject().layer, ColliderOf(b)->gameObject().layer);
}

void Listener::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    state.contacts.push_back({ContactKind::CollisionEnter,
                              {Ref<Collider2D>(a), a->contactId()},
                              {Ref<Collider2D>(b), b->contactId()}});
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

}  // namespace

b2World* Physics2D::World() {
    State* s = Holder();
    return s ? &s->world : nullptr;
}

Physics2D::Pose Physics2D::PoseOf(const Transform& transform) { return PoseOf(transform.WorldMatrix()); }

Physics2D::Pose Physics2D::PoseOf(const Affine2D& w) { return {{w.tx, w.ty}, std::atan2(w.b, w.a)}; }

uint64_t Physics2D::NextContactId() {
    State* s = Holder();
    return s ? s->nextContactId++ : 0;
}

void Physics2D::Add(Collider2D& collider) {
    State* s = Holder();
    if (!s || collider.registered_) return;
    collider.physicsIndex_ = s->colliders.size();
    collider.registered_ = true;
    s->colliders.push_back(&collider);
}

void Physics2D::Remove(Collider2D& collider) {
    State* s = Holder();
    if (!collider.registered_) return;
    collider.registered_ = false;
    if (!s) return;
    Collider2D* last = s->colliders.back();
    s->colliders[collider.physicsIndex_] = last;
    last->physicsIndex_ = collider.physicsIndex_;
    s->colliders.pop_back();
}

void Physics2D::Add(Rigidbody2D& body) {
    State* s = Holder();
    if (!s || body.registered_) return;
    body.physicsIndex_ = s->bodies.size();
    body.registered_ = true;
    s->bodies.push_back(&body);
}

void Physics2D::Remove(Rigidbody2D& body) {
    State* s = Holder();
    if (!body.registered_) return;
    body.registered_ = false;
    if (!s) return;
    // Box2D frees a body's fixtures with it; the colliders on it must forget theirs first. The
    // body's own list names them (a walk over every collider made a pooled battle's sweep
    // quadratic).
    if (body.body_)
        for (b2Fixture* f = body.body_->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();
            ColliderOf(f)->ReleaseFixture();
            f = next;
        }
    // An empty shape has no fixture, yet its collider remembers the body it was built on.
    if (s->emptyShapes > 0)
        for (Collider2D* c : s->colliders)
            if (c->body_ && c->body_ == body.body_) c->ReleaseFixture();
    Rigidbody2D* last = s->bodies.back();
    s->bodies[body.physicsIndex_] = last;
    last->physicsIndex_ = body.physicsIndex_;
    s->bodies.pop_back();
}

namespace {
// Room for the pairs a crowd of overlapping unit areas and projectiles makes, per collider.
constexpr size_t kPairsPerCollider = 4;

// Nothing in the world moves by itself: no dynamic body, and no kinematic one with a speed.
bool Moves(const b2Body& b) {
    if (b.GetType() == b2_dynamicBody) return true;
    const b2Vec2 v = b.GetLinearVelocity();
    return b.GetType() == b2_kinematicBody && (v.x != 0 || v.y != 0 || b.GetAngularVelocity() != 0);
}

template <class T>
void KeepRoom(std::vector<T>& list, size_t count) {
    if (count > list.capacity()) list.reserve(std::max(count, 2 * list.capacity()));
}
}  // namespace

void Physics2D::CountExisting(int colliders, int bodies) {
    State* s = Holder();
    if (!s) return;
    s->existingColliders += colliders;
    s->existingBodies += bodies;
    if (colliders > 0) {
        const auto count = static_cast<size_t>(s->existingColliders);
        KeepRoom(s->colliders, count);
        for (auto* list : {&s->statics, &s->moving}) KeepRoom(*list, count);
        for (auto* list : {&s->staticShapes, &s->staticsFrom}) KeepRoom(*list, count);
        for (auto* list : {&s->pairs, &s->found}) KeepRoom(*list, kPairsPerCollider * count);
        for (auto* list : {&s->contacts, &s->delivering}) KeepRoom(*list, kPairsPerCollider * count);
    }
    if (bodies > 0) KeepRoom(s->bodies, static_cast<size_t>(s->existingBodies));
}

void Physics2D::CountEmptyShape(int change) {
    if (State* s = Holder()) s->emptyShapes += change;
}

size_t Physics2D::ColliderCount() {
    State* s = Holder();
    return s ? s->colliders.size() : 0;
}

size_t Physics2D::BodyCount() {
    State* s = Holder();
    return s ? s->bodies.size() : 0;
}

void Physics2D::SyncAll() {
    State* s = Holder();
    if (!s) return;
    for (Rigidbody2D* body : s->bodies) body->ApplySettings();
    Sync(true);
}

void Physics2D::Sync(bool movePoses) {
    State* s = Holder();
    if (!s) return;
    Transform::BeginReadPass();  // nothing below writes a Transform
    for (Rigidbody2D* body : s->bodies) body->ReadTransform(movePoses);
    for (Collider2D* collider : s->colliders) collider->Sync(movePoses);
}

void Physics2D::Simulate(float seconds) {
    State* s = Holder();
    if (!s || !(seconds > 0) || s->inCallbacks) return;
    for (Rigidbody2D* body : s->bodies) body->ApplySettings();
    // In a world where nothing moves by itself (no dynamic body, no kinematic one with a speed)
    // Box2D has nothing to do: no pair of shapes can touch, as it makes contacts only with a
    // dynamic body, and triggers are found here from where the shapes stand. Moving every shape
    // in Box2D's tree each frame (a re-insertion for nearly every projectile) would only serve the
    // ray casts and point tests, which place the shapes themselves when they come. A step would
    // also read the system clock for Box2D's profile, even a step of no time.
    // Every body that can move is a Rigidbody2D's (the others are static colliders' own).
    const bool still = std::none_of(s->bodies.begin(), s->bodies.end(),
                                    [](const Rigidbody2D* b) { return b->body_ && Moves(*b->body_); });
    Sync(!still);
    s->world.SetGravity(ToB2(gravity));
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kMaxSubStep - 1e-3f)), 1, kMaxSubSteps);
    if (still) {
        // Shapes placed or made since the last step (by a ray cast) are filed as a step would,
        // through the contact manager's own search for new pairs.
        const_cast<b2ContactManager&>(s->world.GetContactManager()).FindNewContacts();
    } else {
        for (int i = 0; i < steps; ++i) s->world.Step(seconds / static_cast<float>(steps), 8, 3);
        for (Rigidbody2D* body : s->bodies) body->WriteTransform();
    }
    FindTriggers();
    Deliver();
}

void Physics2D::FindTriggers() {
    State& s = *Holder();
    s.found.clear();
    // Every shape where it stands now, with its bounds a hair wider than Box2D's own (an overlap is
    // a distance under 10 epsilon, which bounds that just touch may miss). A pair counts only with
    // a body on one side, so the shapes on bodies (projectiles, skills) look among the static ones
    // (unit areas, sorted along x) and among each other; static shapes never meet each other. The
    // exact test decides, as after a query of Box2D's tree.
    constexpr float kMargin = 1e-3f;
    const auto place = [](Collider2D* c) {
        Placed p{c, c->PlacedAt(), {}};
        c->fixture_->GetShape()->ComputeAABB(&p.bounds, p.at, 0);
        p.bounds.lowerBound -= b2Vec2(kMargin, kMargin);
        p.bounds.upperBound += b2Vec2(kMargin, kMargin);
        return p;
    };
    // A static shape keeps its bounds until it moves (Sync forgets them then).
    const auto placeStatic = [&place](Collider2D* c) {
        if (!c->boundsKnown_) {
            const Placed p = place(c);
            c->bounds_ = {p.bounds.lowerBound.x, p.bounds.lowerBound.y, p.bounds.upperBound.x,
                          p.bounds.upperBound.y};
            c->boundsAt_ = {p.at.p.x, p.at.p.y, p.at.q.s, p.at.q.c};
            c->boundsKnown_ = true;
            return p;
        }
        const auto& b = c->bounds_;
        const auto& at = c->boundsAt_;
        b2Transform placed;
        placed.p.Set(at[0], at[1]);
        placed.q.s = at[2];
        placed.q.c = at[3];
        return Placed{c, placed, {{b[0], b[1]}, {b[2], b[3]}}};
    };
    s.moving.clear();
    s.staticShapes.clear();
    // A shape is on a body (attachedRigidbody) when it is not on the collider's own static one.
    for (Collider2D* c : s.colliders)
        if (c->fixture_ && !c->gameObject().IsDestroyed()) {
            if (c->body_ != c->ownBody_)
                s.moving.push_back(place(c));
            else
                s.staticShapes.push_back(c);
        }
    // Most frames of a battle have no projectile in the air: then no static shape needs placing.
    float widest = 0;
    if (!s.moving.empty()) {
        if (s.staticShapes == s.staticsFrom) {
            for (Placed& p : s.statics)
                if (!p.collider->boundsKnown_) p = placeStatic(p.collider);
        } else {
            s.statics.clear();
            for (Collider2D* c : s.staticShapes) s.statics.push_back(placeStatic(c));
            std::swap(s.staticsFrom, s.staticShapes);
            s.staticsInOrder = false;
        }
        for (const Placed& p : s.statics)
            widest = std::max(widest, p.bounds.upperBound.x - p.bounds.lowerBound.x);
    }
    // `self` (on a body) against `other`: a trigger pair when one is a trigger, their layers collide
    // and the shapes overlap, tested with the trigger first (the older of two triggers).
    auto test = [&s](const Placed& self, const Placed& other) {
        if (self.bounds.lowerBound.y > other.bounds.upperBound.y ||
            other.bounds.lowerBound.y > self.bounds.upperBound.y ||
            self.bounds.lowerBound.x > other.bounds.upperBound.x ||
            other.bounds.lowerBound.x > self.bounds.upperBound.x)
            return;
        Collider2D* a = self.collider;
        Collider2D* b = other.collider;
        if (a->body_ == b->body_) return;
        const bool selfTrigger = a->fixture_->IsSensor(), otherTrigger = b->fixture_->IsSensor();
        if (!selfTrigger && !otherTrigger) return;
        if (!LayersCollide(s.matrix, a->gameObject().layer, b->gameObject().layer)) return;
        const bool selfFirst = selfTrigger && (!otherTrigger || a->contactId() < b->contactId());
        const Placed& first = selfFirst ? self : other;
        const Placed& second = selfFirst ? other : self;
        if (b2TestOverlap(first.collider->fixture_->GetShape(), 0, second.collider->fixture_->GetShape(), 0,
                          first.at, second.at))
            s.found.push_back(MakePair(*a, *b));
    };
    const auto byLeft = [](const Placed& a, const Placed& b) {
        return a.bounds.lowerBound.x < b.bounds.lowerBound.x;
    };
    // A few shapes on bodies test every static one; more look up the static ones sorted along x,
    // where those that can reach a shape start at most `widest` to its left.
    constexpr size_t kFewMoving = 8;
    if (s.moving.size() <= kFewMoving) {
        for (const Placed& self : s.moving)
            for (const Placed& other : s.statics) test(self, other);
    } else {
        // Kept from the last step, the list is nearly in order: the few units that walked move a
        // place or two, which an insertion sort mends in one pass.
        if (s.staticsInOrder) {
            for (size_t i = 1; i < s.statics.size(); ++i)
                for (size_t j = i; j > 0 && byLeft(s.statics[j], s.statics[j - 1]); --j)
                    std::swap(s.statics[j], s.statics[j - 1]);
        } else {
            std::sort(s.statics.begin(), s.statics.end(), byLeft);
            s.staticsInOrder = true;
        }
        for (const Placed& self : s.moving) {
            auto it = std::lower_bound(s.statics.begin(), s.statics.end(), self.bounds.lowerBound.x - widest,
                                       [](const Placed& p, float x) { return p.bounds.lowerBound.x < x; });
            for (; it != s.statics.end() && it->bounds.lowerBound.x <= self.bounds.upperBound.x; ++it)
                test(self, *it);
        }
    }
    // Two shapes on bodies: seen from the older, the one way every pair is seen, which sets the
    // order of the exact test.
    std::sort(s.moving.begin(), s.moving.end(), byLeft);
    for (size_t i = 0; i < s.moving.size(); ++i)
        for (size_t j = i + 1;
             j < s.moving.size() && s.moving[j].bounds.lowerBound.x <= s.moving[i].bounds.upperBound.x; ++j) {
            const Placed& a = s.moving[i];
            const Placed& b = s.moving[j];
            if (a.collider->contactId() < b.collider->contactId())
                test(a, b);
            else
                test(b, a);
        }
    std::sort(s.found.begin(), s.found.end());
    s.found.erase(
        std::unique(s.found.begin(), s.found.end(), [](const Pair& a, const Pair& b) { return a.SameAs(b); }),
        s.found.end());

    // Both lists are sorted: one walk finds the pairs that began and those that ended.
    size_t i = 0, j = 0;
    while (i < s.pairs.size() || j < s.found.size()) {
        if (j == s.found.size() || (i < s.pairs.size() && s.pairs[i] < s.found[j])) {
            const Pair& ended = s.pairs[i++];
            if (ended.lo.Valid() && ended.hi.Valid())
                s.contacts.push_back({ContactKind::TriggerExit, ended.lo, ended.hi});
        } else if (i == s.pairs.size() || s.found[j] < s.pairs[i]) {
            const Pair& began = s.found[j++];
            s.contacts.push_back({ContactKind::TriggerEnter, began.lo, began.hi});
        } else {
            ++i, ++j;
        }
    }
    std::swap(s.pairs, s.found);
}

void Physics2D::Deliver() {
    State& s = *Holder();
    s.inCallbacks = true;
    std::swap(s.contacts, s.delivering);
    auto tell = [&s](const Side& self, const Side& other, ContactKind kind) {
        Collider2D* mine = self.Valid();
        if (!mine || !other.Valid()) return;
        s.listeners.clear();
        const auto& components = mine->gameObject().components();
        const uint64_t mask = mine->ListenerMask();
        if (mask != Collider2D::kManyComponents) {
            for (uint64_t bits = mask; bits; bits &= bits - 1) {
                Component* component = components[static_cast<size_t>(std::countr_zero(bits))].get();
                s.listeners.push_back({component, dynamic_cast<ContactListener2D*>(component)});
            }
        } else {
            for (const auto& component : components)
                if (auto* listener = dynamic_cast<ContactListener2D*>(component.get()))
                    s.listeners.push_back({component.get(), listener});
        }
        for (size_t k = 0; k < s.listeners.size(); ++k) {
            // An earlier listener may have disabled, pooled or destroyed either side.
            Collider2D* a = self.Valid();
            Collider2D* b = other.Valid();
            Component* component = s.listeners[k].component.get();
            if (!a || !b) return;
            if (!component || !component->isActiveAndEnabled()) continue;
            ContactListener2D* listener = s.listeners[k].listener;  // the same object while its handle reads
            switch (kind) {
                case ContactKind::TriggerEnter:
                    listener->OnTriggerEnter2D(*b);
                    break;
                case ContactKind::TriggerExit:
                    listener->OnTriggerExit2D(*b);
                    break;
                case ContactKind::CollisionEnter:
                    listener->OnCollisionEnter2D(*b);
                    break;
            }
        }
    };
    for (const Contact& contact : s.delivering) {
        tell(contact.a, contact.b, contact.kind);
        tell(contact.b, contact.a, contact.kind);
    }
    s.delivering.clear();
    s.listeners.clear();
    s.inCallbacks = false;
}

namespace {
void CollectAtPoint(State& s, Vec2 point, int layerMask, std::vector<Collider2D*>& out) {
    struct Query : b2QueryCallback {
        b2Vec2 point;
        int mask;
        std::vector<Collider2D*>& out;
        Query(b2Vec2 p, int m, std::vector<Collider2D*>& o) : point(p), mask(m), out(o) {}
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            if ((Physics2D::LayerBit(c->gameObject().layer) & mask) && !c->gameObject().IsDestroyed() &&
                fixture->TestPoint(point))
                out.push_back(c);
            return true;
        }
    } query(ToB2(point), layerMask, out);
    const b2Vec2 p = ToB2(point);
    const b2Vec2 e(1e-4f, 1e-4f);
    s.world.QueryAABB(&query, b2AABB{p - e, p + e});
    std::sort(out.begin(), out.end(),
              [](Collider2D* a, Collider2D* b) { return a->contactId() < b->contactId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    State* s = Holder();
    if (!s) return out;
    SyncAll();
    CollectAtPoint(*s, point, layerMask, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    const std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

void Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>& hits) {
    hits.clear();
    State* s = Holder();
    if (!s) return;
    SyncAll();
    const float length = direction.Length();
    const Vec2 dir = length > 1e-12f ? direction / length : Vec2{};
    if (!(distance > 0)) distance = 0;  // negative and NaN cast nowhere
    distance = std::min(distance, 1e6f);

    castInside.clear();
    CollectAtPoint(*s, origin, layerMask, castInside);
    for (Collider2D* c : castInside) hits.push_back({c, origin, dir * -1.f, 0, 0});

    if (length > 1e-12f && distance > 0) {
        struct Cast : b2RayCastCallback {
            int mask;
            float distance;
            b2Vec2 origin;
            std::vector<RaycastHit2D>& hits;
            Cast(int m, float d, b2Vec2 o, std::vector<RaycastHit2D>& h)
                : mask(m), distance(d), origin(o), hits(h) {}
            float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = ColliderOf(fixture);
                if (!(Physics2D::LayerBit(c->gameObject().layer) & mask) || c->gameObject().IsDestroyed())
                    return -1;
                if (fixture->TestPoint(origin)) return -1;  // already listed at distance 0
                hits.push_back({c, {point.x, point.y}, {normal.x, normal.y}, fraction * distance, fraction});
                return 1;  // keep the full length: every collider along the ray is wanted
            }
        } cast(layerMask, distance, ToB2(origin), hits);
        s->world.RayCast(&cast, ToB2(origin), ToB2(origin + dir * distance));
    }
    // Distance, then the collider, order every pair that matters: a plain sort does, without the
    // buffer a stable one asks for.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->contactId() < b.collider->contactId();
    });
    // A ray grazing a shape may meet it twice; the nearest meeting stands for it.
    castSeen.clear();
    std::erase_if(hits, [](const RaycastHit2D& h) {
        if (std::find(castSeen.begin(), castSeen.end(), h.collider) != castSeen.end()) return true;
        castSeen.push_back(h.collider);
        return false;
    });
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    const std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

void Physics2D::SetLayerName(int layer, std::string name) {
    State* s = Holder();
    if (s && layer >= 0 && layer < kLayerCount) s->names[layer] = std::move(name);
}

int Physics2D::NameToLayer(std::string_view name) {
    State* s = Holder();
    if (!s || name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (s->names[i] == name) return i;
    return -1;
}

const std::string& Physics2D::LayerToName(int layer) {
    State* s = Holder();
    if (!s || layer < 0 || layer >= kLayerCount) return EmptyName();
    return s->names[layer];
}

int Physics2D::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) mask |= LayerBit(NameToLayer(name));
    return mask;
}

int Physics2D::LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    State* s = Holder();
    if (!s || !LayerBit(layerA) || !LayerBit(layerB)) return;
    auto set = [&](int a, int b) {
        if (ignore)
            s->matrix[a] &= ~(1u << b);
        else
            s->matrix[a] |= 1u << b;
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Contacts already made by Box2D were filtered under the old matrix.
    for (Collider2D* c : s->colliders)
        if (c->fixture_) c->fixture_->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    State* s = Holder();
    return !s || !LayersCollide(s->matrix, layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
    State* s = Holder();
    if (!s || !LayerBit(layer)) return 0;
    return static_cast<int>(s->matrix[layer]);
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
    if (!LayerBit(layer)) return;
    for (int other = 0; other < kLayerCount; ++other)
        IgnoreLayerCollision(layer, other, !(mask & LayerBit(other)));
}

void Physics2D::ResetLayers() {
    State* s = Holder();
    if (!s) return;
    s->ResetLayers();
    for (Collider2D* c : s->colliders)
        if (c->fixture_) c->fixture_->Refilter();
}

}  // namespace engine
