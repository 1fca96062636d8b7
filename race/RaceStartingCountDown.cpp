/*
 * Shows the start countdown as a coroutine; OnStart writes the first number itself, then hands
 * over, and a missing label or display is skipped while the timing stays.
 */
#include "race/RaceStartingCountDown.h"

void RaceStartingCountDown::OnStart() {
  if (auto* t = countdownText.Get()) t->SetText(std::to_string(countdownLength));
  StartRoutine(Countdown());
}

engine::Routine RaceStartingCountDown::Countdown() {
  for (int i = countdownLength; i > 0; --i) {
    if (auto* t = countdownText.Get()) t->SetText(std::to_string(i));
    co_await engine::WaitSeconds(1.0f);
  }
  if (auto* t = countdownText.Get()) t->SetText("Go!");
  co_await engine::WaitSeconds(0.5f);
  if (auto* o = Text.Get()) o->SetActive(false);
}
