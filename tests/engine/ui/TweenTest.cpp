/*
 * Checks tweens first as plain values stepped by Advance, then as routines that the world runs on
 * widgets. Stepping to half the duration gives exact expected numbers for each easing curve and
 * for revealed text. The widget tests count frames of 1/60 s instead, and cover replacement,
 * paused time and destruction.
 */
#include "UiTestWorld.h"

namespace engine::ui {
namespace {

TEST(Tween, ValueAtHalfTime) {
  struct Case {
    Ease ease;
    bool snap;
    float from, to, half;
  } cases[] = {
      {Ease::Linear, false, 0, 112, 56},       {Ease::Linear, true, 0, 5, 3},  // 2.5 rounds half away from zero
      {Ease::OutQuad, false, 0, 1, 0.75f},     {Ease::InQuad, false, 0, 1, 0.25f},
      {Ease::InOutQuad, false, 10, 20, 15},    {Ease::Linear, false, 1, 0, 0.5f},
  };
  for (auto c : cases) {
    // One second of two is half-way: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 =
    // 0.25. Snapping rounds the start value as well.
    Tween t{c.from, c.to, 2.0f, c.ease, c.snap};
    EXPECT_EQ(t.Value(), c.snap ? std::round(c.from) : c.from);
    t.Advance(1.0f);
    EXPECT_NEAR(t.Value(), c.half, 1e-5f) << int(c.ease);
    EXPECT_FALSE(t.Done());
    t.Advance(1.0f);
    EXPECT_TRUE(t.Done());
    EXPECT_EQ(t.Value(), c.to);
  }
  // A zero duration is done before any Advance and reads as the end value.
  Tween instant{3, 9, 0.0f};
  EXPECT_TRUE(instant.Done());
  EXPECT_EQ(instant.Value(), 9.0f);
}

TEST(Tween, TextRevealsTheNewTextAndScramblesTheRest) {
  TextTween t;
  t.from = "100";
  t.to = " 600 $ ";
  t.duration = 2.0f;
  t.scramble = Scramble::Digits;
  t.Advance(1.0f);
  std::string half = t.Text();
  ASSERT_EQ(half.size(), t.to.size());
  EXPECT_EQ(half.substr(0, 3), " 60");  // floor(0.5 * 7) = 3 characters shown
  // Scrambled characters vary, so only their kind is checked. Spaces of the new text stay spaces,
  // while its "$" shows as a digit until revealed.
  for (size_t i = 3; i < half.size(); ++i) {
    if (t.to[i] == ' ')
      EXPECT_EQ(half[i], ' ');
    else
      EXPECT_TRUE(half[i] >= '0' && half[i] <= '9') << half;
  }
  t.Advance(1.0f);
  EXPECT_EQ(t.Text(), " 600 $ ");

  TextTween plain;
  plain.from = "abcdef";
  plain.to = "XY";
  plain.Advance(0.5f);
  EXPECT_EQ(plain.Text(), "Xbcdef");  // one new character, then the old text from there

  TextTween custom;
  custom.to = "1234";
  custom.scramble = Scramble::Custom;
  // A set holding only "0" makes the scramble predictable: two of four characters are revealed and
  // the rest are zeros.
  custom.scrambleChars = "00";
  custom.Advance(0.5f);
  EXPECT_EQ(custom.Text(), "1200");
}

struct WidgetTweens : UiTestWorld {};

TEST_F(WidgetTweens, ASliderTweenHasItsHalfValueAtHalfTimeAndAReplacementStopsTheFirst) {
  Slider& bar = MakeSlider(Root(), "loading", {Anchor::Center, {}, {800, 30}}, 0, 112, 0, Color::Black(),
                           Color::White(), false);
  Frame();
  TweenValue(bar, 112, 1.0f, /*snap=*/true);
  EXPECT_EQ(bar.Value(), 0.0f);
  Frame(30);  // half a second
  EXPECT_EQ(bar.Value(), 56.0f);
  Frame(30);
  EXPECT_EQ(bar.Value(), 112.0f);

  bar.SetValue(0);
  TweenValue(bar, 100, 1.0f);
  Frame(15);
  // The first tween is about a quarter through. If it kept running it would end at 100, so a final
  // 0 proves it was stopped.
  TweenValue(bar, 0, 0.5f);  // replaces the first
  Frame(60);
  EXPECT_EQ(bar.Value(), 0.0f);
}

TEST_F(WidgetTweens, TweensRunInGameTimeAndStopWithTheirWidget) {
  Slider& bar = MakeSlider(Root(), "stat", {Anchor::Center, {}, {800, 30}}, 0, 1, 0, Color::Black(), Color::White());
  Frame();
  TweenValue(bar, 1, 1.0f);
  // Frames still run, but game time stands still and the tween with it.
  world.time.timeScale = 0;
  Frame(30);
  EXPECT_EQ(bar.Value(), 0.0f);
  world.time.timeScale = 1;
  Frame(30);
  EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);
  Label& coins = MakeLabel(Root(), "coins", {Anchor::Top, {}, {400, 80}}, "0");
  Frame();
  TweenText(coins, " 500 $ ", 2.0f, Scramble::Custom, "00");
  world.Destroy(coins.Object());
  Frame(5);  // the routine went with the label; nothing runs on a dead widget
  // The slider's tween has run 36 of its 60 frames by now, so it is still counted.
  EXPECT_EQ(world.RoutineCount(), 1u);  // the slider's
}

}  // namespace
}  // namespace engine::ui
