#pragma once
// Resumable routines written as C++20 coroutines, the engine's form of timed behaviour:
//
//     Routine Loader::IE_TextLoading() {
//         txtLoading->text = "Loading";
//         co_await Wait::RealSeconds(0.2f);
//         ...
//     }
//
// A routine is started on a component (Component::StartCoroutine), runs at once to its first
// co_await, and is then advanced by the scheduler once per frame after Update, never twice in
// one frame. It stops when its component is disabled or destroyed. Awaiting another Routine runs
// it nested: the outer routine continues in the same frame the inner one finishes.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/RoutineFramePool.h"

namespace engine {

// Something a routine can wait on whose state lives outside the routine (the game's own wait
// classes derive from this). KeepWaiting is asked once per frame.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

class Routine;

// Descriptions of what to wait for. They carry no per-use state, so one object may be shared by
// every routine that waits the same time.
struct WaitSeconds {
    float seconds = 0;
    bool realTime = false;
};
struct WaitNextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

// A predicate written in the co_await expression is a temporary that lives across the wait, and
// g++ 12 destroys such a temporary twice when it owns something (a closure capturing a shared
// handle by value drops one reference too many: a use after free). So a temporary predicate may
// only refer to state: capture the routine's own locals by reference (the routine outlives its
// wait) or plain values. A named predicate (an lvalue) is copied into the wait and may own.
template <class F>
concept WaitPredicate = std::is_invocable_r_v<bool, F&> &&
    (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>);

namespace Wait {
inline WaitSeconds Seconds(float s) { return {s, false}; }
inline WaitSeconds RealSeconds(float s) { return {s, true}; }
inline WaitNextFrame NextFrame() { return {}; }
template <class F>
requires WaitPredicate<F> WaitUntil Until(F&& predicate) {
    return {std::function<bool()>(std::forward<F>(predicate))};
}
template <class F>
requires WaitPredicate<F> WaitUntil While(F&& predicate) {
    return {[p = std::function<bool()>(std::forward<F>(predicate))] { return !p(); }};
}
}  // namespace Wait

class Routine {
public:
    struct promise_type;
    struct Waiting;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Advances the routine if what it waits for is over; returns true once it has finished.
    // Rethrows an exception the routine let escape.
    bool Step();

private:
    explicit Routine(Handle h) : handle_(h) {}
    bool Ready(Waiting& waiting);
    void Resume();

    Handle handle_;
};

struct Routine::Waiting {
    struct Frame {};
    struct Scaled {
        double until;
    };
    struct Real {
        double until;
    };
    struct Predicate {
        std::function<bool()> done;
    };
    struct Custom {
        CustomYieldInstruction* instruction;
    };
    // Held by value: awaiting a nested routine is common enough that a box around it would cost
    // an allocation each time.
    struct Child {
        Routine routine;
    };
    std::variant<Frame, Scaled, Real, Predicate, Custom, Child> what;
    int64_t sinceFrame = -1;
};

struct Routine::promise_type {
    Waiting waiting;
    std::exception_ptr error;

    // Tasks and hits start a routine every few frames; their frames come from recycled blocks so
    // that a running battle stops allocating once it has seen each routine's size.
    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        RoutineFramePool::Release(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(const WaitSeconds& wait);
    std::suspend_always await_transform(const WaitNextFrame&);
    std::suspend_always await_transform(WaitUntil wait);
    std::suspend_always await_transform(CustomYieldInstruction& instruction);
    struct ChildAwaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine&& child);
};

// A started routine, as returned by StartCoroutine; empty when none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
