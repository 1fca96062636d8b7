// Frame time summaries as a windowed run reports them.
#include <gtest/gtest.h>

#include "engine/app/FrameTimes.h"

using namespace engine;

TEST(FrameTimes, SummaryOfMedianPercentileWorstAndStutters) {
  FrameTimes t;
  EXPECT_EQ(t.Summarize().frames, 0u);
  EXPECT_EQ(t.Summarize().worstMs, 0.0);
  for (int ms = 100; ms >= 1; --ms) t.Add(ms);  // any order
  FrameTimeSummary s = t.Summarize();
  EXPECT_EQ(s.frames, 100u);
  EXPECT_DOUBLE_EQ(s.medianMs, 50);
  EXPECT_DOUBLE_EQ(s.p99Ms, 99);
  EXPECT_DOUBLE_EQ(s.worstMs, 100);
  EXPECT_EQ(s.over50Ms, 50u);  // 51..100; a frame of exactly 50 ms is not over

  FrameTimes one;
  one.Add(16.5);
  s = one.Summarize();
  EXPECT_FLOAT_EQ(float(s.medianMs), 16.5f);
  EXPECT_FLOAT_EQ(float(s.p99Ms), 16.5f);
  EXPECT_EQ(s.over50Ms, 0u);
}

#include <filesystem>

#include "engine/app/App.h"

namespace {
// A window platform whose clock the test drives: each frame takes 10 ms, every
// tenth 70 ms.
struct TimedPlatform : AppPlatform {
  double now = 0;
  int frame = 0;
  bool PumpEvents(World&) override { return true; }
  double NowSeconds() override { return now; }
  void Present() override { now += (++frame % 10 == 0) ? 0.070 : 0.010; }
};
}  // namespace

TEST(FrameTimes, AWindowedRunTimesEveryFrameButTheFirst) {
  AppOptions o;
  o.frames = 41;
  o.dataDir = (std::filesystem::temp_directory_path() / ("skidpan-frametimes-" + std::to_string(::getpid()))).string();
  App app(o);
  app.SetPlatform(std::make_unique<TimedPlatform>());
  EXPECT_EQ(app.Run(), 0);
  FrameTimeSummary s = app.Frames().Summarize();
  EXPECT_EQ(s.frames, 40u);
  EXPECT_NEAR(s.medianMs, 10, 1e-6);
  EXPECT_NEAR(s.worstMs, 70, 1e-6);
  EXPECT_EQ(s.over50Ms, 4u);

  AppOptions headless = o;
  headless.headless = true;
  App quiet(headless);
  EXPECT_EQ(quiet.Run(), 0);
  EXPECT_EQ(quiet.Frames().Count(), 0u);  // nothing drawn, nothing timed
}
