/*
 * Records a suspended routine's wait in the RoutineState its chain shares; without a state,
 * nothing is recorded.
 */
#include "engine/core/Routine.h"

namespace engine::detail {

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->wake = kind;
  s->wakeAt = seconds;
  s->relative = (kind == WakeKind::GameTime || kind == WakeKind::UnscaledTime);
  s->leaf = h;
}

}  // namespace engine::detail
