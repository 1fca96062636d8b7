/*
 * Checks the coroutines that components run on the world. Each test starts one on a host object,
 * ticks the world with a chosen frame length and reads what the routine wrote through a pointer,
 * so the variables pointed at must outlive the routine. The cases cover the kinds of wait,
 * nesting, switching off, stopping and destroying the owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
struct Host : Component {};

Routine WaitThenMark(float seconds, int* mark) {
  co_await WaitSeconds(seconds);
  *mark = 1;
}

Routine CountSteps(int* steps, int n) {
  for (int i = 0; i < n; ++i) {
    co_await NextPhysicsStep();
    ++*steps;
  }
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner-begin");
  co_await NextFrame();
  log->push_back("inner-end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer-begin");
  co_await Inner(log);
  log->push_back("outer-end");
}

struct Fixture {
  World world;
  Host* host;
  Fixture() {
    host = &world.CreateObject("host").AddComponent<Host>();
    world.Flush();
  }
  void Run(float seconds, float frame = 0.02f) {
    // The small margin absorbs rounding in the summed time, so that 0.5 s at 0.02 s a frame gives
    // 25 ticks and not one more.
    for (float t = 0; t < seconds - 1e-6f; t += frame) world.Tick(frame);
  }
};
}  // namespace

TEST(Routine, GameTimeWaitStandsStillAtTimeScaleZero) {
  Fixture f;
  int mark = 0;
  f.host->StartRoutine(WaitThenMark(0.5f, &mark));
  f.Run(0.3f);
  EXPECT_EQ(mark, 0);
  f.world.time.timeScale = 0.0f;
  f.Run(2.0f);
  EXPECT_EQ(mark, 0) << "game time stood still";
  f.world.time.timeScale = 1.0f;
  // Adds up to 0.54 s of running game time, just past the wait of 0.5 s; the 2 s spent frozen must
  // not count.
  f.Run(0.24f);
  EXPECT_EQ(mark, 1);
}

TEST(Routine, UnscaledWaitRunsWhileFrozen) {
  Fixture f;
  int mark = 0;
  // The pointer is passed as a parameter, not captured. Parameters are copied into the coroutine,
  // while the lambda object and its captures are gone after this statement.
  f.host->StartRoutine([](int* m) -> Routine {
    co_await WaitUnscaledSeconds(0.1f);
    *m = 1;
  }(&mark));
  f.world.time.timeScale = 0.0f;
  f.Run(0.12f);
  EXPECT_EQ(mark, 1);
}

TEST(Routine, NextPhysicsStepResumesOncePerStep) {
  Fixture f;
  int steps = 0;
  // The limit of 100 lies far above the 10 steps expected, so the routine cannot finish early and
  // hide extra resumes.
  f.host->StartRoutine(CountSteps(&steps, 100));
  for (int i = 0; i < 5; ++i) f.world.Tick(0.04f);  // two physics steps a frame
  EXPECT_EQ(steps, 10);
}

TEST(Routine, NestedRoutineRunsToItsEndFirst) {
  Fixture f;
  std::vector<std::string> log;
  f.host->StartRoutine(Outer(&log));
  // Starting a routine runs it at once up to its first wait, through the nested one as well,
  // before any tick.
  EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  f.world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
  EXPECT_EQ(f.world.RoutineCount(), 0u);
}

TEST(Routine, PausedWhileSwitchedOffAndDroppedWhenDestroyed) {
  Fixture f;
  int mark = 0;
  f.host->StartRoutine(WaitThenMark(0.1f, &mark));
  f.host->Object().SetActive(false);
  f.Run(0.5f);
  EXPECT_EQ(mark, 0) << "an inactive object's routine does not resume";
  f.host->Object().SetActive(true);
  // One tick of 0.02 s is enough for a wait of 0.1 s, so the time spent switched off has counted
  // towards it.
  f.world.Tick(0.02f);
  EXPECT_EQ(mark, 1) << "it resumes once the object is active again";

  int mark2 = 0;
  f.host->StartRoutine(WaitThenMark(0.1f, &mark2));
  f.world.Destroy(f.host->Object());
  f.Run(0.5f);
  EXPECT_EQ(mark2, 0);
  EXPECT_EQ(f.world.RoutineCount(), 0u);
}

TEST(Routine, DelayedAndRepeatingCalls) {
  Fixture f;
  int later = 0, repeats = 0;
  f.host->CallLater(0.1f, [&] { ++later; });
  RoutineId rep = f.host->CallRepeating(0.0f, 0.1f, [&] { ++repeats; });
  f.Run(0.5f);  // 25 frames of 0.02
  EXPECT_EQ(later, 1);
  EXPECT_GE(repeats, 5);
  // Calls fall at 0, 0.1, 0.2, 0.3 and 0.4 s; a sixth at 0.5 s sits on the edge of the run, so
  // either count is accepted.
  EXPECT_LE(repeats, 6);
  int before = repeats;
  f.host->StopRoutine(rep);
  f.Run(0.5f);
  EXPECT_EQ(repeats, before);
}

TEST(Routine, StoppingItselfIsSafe) {
  Fixture f;
  int after = 0;
  Host* host = f.host;
  f.host->StartRoutine([](Host* h, int* a) -> Routine {
    co_await NextFrame();
    h->GetWorld().Destroy(h->Object());  // destroys the routine's own owner
    // Still runs, because destroying the owner does not cut the routine off mid-step. It is
    // dropped at the next wait, so the second increment is not reached and the count stays at 1.
    ++*a;
    co_await NextFrame();
    ++*a;
  }(host, &after));
  f.Run(0.1f);
  EXPECT_EQ(after, 1);
}
