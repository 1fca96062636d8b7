#pragma once
// Game time, unscaled time and the fixed physics step. World owns the only clock.
#include <cstdint>

namespace engine {

struct Time {
  float timeScale = 1.0f;         // multiplies game time; 0 freezes physics and game-time waits
  float deltaTime = 0.0f;         // game seconds of this frame (the fixed step inside a physics step)
  float unscaledDeltaTime = 0.0f; // real seconds of this frame
  float fixedDeltaTime = 0.02f;   // physics step length, s
  int maxStepsPerFrame = 5;       // physics steps a frame may run at most
  double time = 0.0;              // game seconds since the world started
  double unscaledTime = 0.0;      // real seconds since the world started
  double levelLoadTime = 0.0;     // game time when the current scene became current
  float interpolation = 0.0f;     // 0..1: how far drawing is between the last two physics steps
  uint64_t frameCount = 0;
  uint64_t physicsStepCount = 0;
  bool inPhysicsStep = false;

  float TimeSinceLevelLoad() const { return float(time - levelLoadTime); }
};

// Turns frame time into whole fixed steps, keeping the remainder for next frame.
struct StepClock {
  double accumulator = 0.0;
  // Returns the number of steps to run (at most maxSteps; excess time is dropped
  // so a stall does not snowball) and sets alpha to the fraction left over.
  int Advance(double scaledSeconds, double step, int maxSteps, float& alpha) {
    accumulator += scaledSeconds;
    int steps = 0;
    while (accumulator >= step - 1e-9 && steps < maxSteps) {
      accumulator -= step;
      ++steps;
    }
    if (accumulator > step) accumulator = step;  // dropped time after a stall
    if (accumulator < 0) accumulator = 0;
    alpha = step > 0 ? float(accumulator / step) : 0.0f;
    return steps;
  }
};

}  // namespace engine
