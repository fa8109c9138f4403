#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::suspend_always Routine::promise_type::await_transform(const WaitSeconds& wait) {
    if (wait.realTime)
        waiting.what = Waiting::Real{Time::unscaledTimeAsDouble() + wait.seconds};
    else
        waiting.what = Waiting::Scaled{Time::timeAsDouble() + wait.seconds};
    waiting.sinceFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitNextFrame&) {
    waiting.what = Waiting::Frame{};
    waiting.sinceFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    waiting.what = Waiting::Predicate{std::move(wait.predicate)};
    waiting.sinceFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(CustomYieldInstruction& instruction) {
    waiting.what = Waiting::Custom{&instruction};
    waiting.sinceFrame = Time::frameCount();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    // The nested routine starts at once, as a routine started on a component does.
    child.Resume();
    if (child.done()) return {true};
    waiting.what = Waiting::Child{std::move(child)};
    waiting.sinceFrame = Time::frameCount();
    return {false};
}

void Routine::Resume() {
    if (!handle_ || handle_.done()) return;
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, {}));
}

bool Routine::Ready(Waiting& waiting) {
    if (auto* child = std::get_if<Waiting::Child>(&waiting.what)) {
        // The outer routine goes on in the frame its child finished.
        return child->routine.Step();
    }
    if (Time::frameCount() <= waiting.sinceFrame) return false;
    return std::visit(
        [](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, Waiting::Frame>)
                return true;
            else if constexpr (std::is_same_v<W, Waiting::Scaled>)
                return Time::timeAsDouble() >= w.until - 1e-7;
            else if constexpr (std::is_same_v<W, Waiting::Real>)
                return Time::unscaledTimeAsDouble() >= w.until - 1e-7;
            else if constexpr (std::is_same_v<W, Waiting::Predicate>)
                return !w.done || w.done();
            else if constexpr (std::is_same_v<W, Waiting::Custom>)
                return !w.instruction->KeepWaiting();
            else
                return true;
        },
        waiting.what);
}

bool Routine::Step() {
    if (done()) return true;
    Waiting& waiting = handle_.promise().waiting;
    // A routine that has never run (initial suspension) has sinceFrame -1 and a Frame wait.
    if (waiting.sinceFrame >= 0) {
        if (!Ready(waiting)) return false;
        // A finished wait lets go of what it held (a predicate and its captures) before the routine
        // goes on, so nothing of it outlives the locals it may refer to.
        waiting.what.emplace<Waiting::Frame>();
    }
    Resume();
    return done();
}

}  // namespace engine
