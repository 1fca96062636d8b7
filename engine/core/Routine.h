#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Blink(Light& l) {
//     for (;;) { l.on = !l.on; co_await WaitSeconds(0.5f); }
//   }
//   component.StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait, then resumes on the main thread:
// WaitSeconds after that much game time (it stands still at time scale 0),
// WaitUnscaledSeconds after real time, NextFrame in the next frame's routine
// pass, NextPhysicsStep after the components' next physics steps. A routine may
// co_await another Routine, which runs to its end first.
//
// Lifetime: a routine belongs to the component that started it. While that
// component's object is inactive (or the component disabled) the routine is
// paused: its wake-up is held until the object is active again. When the
// component is destroyed its routines are destroyed with it, without resuming.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WakeKind : uint8_t { Now, GameTime, UnscaledTime, NextFrame, NextPhysicsStep, Done };

struct RoutineState {
  WakeKind wake = WakeKind::Now;
  bool relative = false;  // wakeAt still holds a duration, not a clock time
  double wakeAt = 0.0;
  std::coroutine_handle<> leaf;  // innermost suspended coroutine of the chain
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->wake = WakeKind::Done;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return bool(handle_); }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
    auto& inner = handle_.promise();
    inner.state = outer.promise().state;
    inner.continuation = outer;
    return handle_;
  }
  void await_resume() noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WakeKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
  void await_resume() noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(float seconds) { return {WakeKind::GameTime, seconds}; }
inline detail::WaitAwaiter WaitUnscaledSeconds(float seconds) { return {WakeKind::UnscaledTime, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {WakeKind::NextFrame, 0}; }
inline detail::WaitAwaiter NextPhysicsStep() { return {WakeKind::NextPhysicsStep, 0}; }

using RoutineId = uint64_t;

}  // namespace engine
