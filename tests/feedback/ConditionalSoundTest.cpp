// ConditionalSound: fades a looping player in and out with its condition.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/ConditionalSound.h"
#include "tests/feedback/KartAudioTestWorld.h"

using Skidpan::ConditionalSound;

namespace {

// Steps a ConditionalSound by hand. The `on` flag is what its condition reads, and `player` shows
// what the sound passed on to the engine.
struct ConditionalSoundTest : ::testing::Test {
  kart_audio_test::AudioKartWorld w;
  engine::SoundPlayer* player = nullptr;
  bool on = false;

  void SetUp() override {
    auto& o = w.k.world.CreateObject("loop");
    player = &o.AddComponent<engine::SoundPlayer>();
    player->clip = kart_audio_test::TestLoop("loop");
    player->loop = true;
    w.k.Flush();
  }
  ConditionalSound Make(float maxV = 1, float onRate = 1, float offRate = 1) {
    ConditionalSound s(player, maxV, onRate, offRate);
    // Reads the fixture's flag at each update, so a test switches the sound by setting `on`. It
    // captures the fixture and not `s`, so returning the sound by value is fine.
    s.condition = [this] { return on; };
    return s;
  }
  static void Run(ConditionalSound& s, float seconds, float dt = 0.02f) {
    // Rounds because a float division such as 0.1 / 0.02 can land just under 5, and cutting it off
    // would lose a step.
    int n = int(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) s.Update(dt);
  }
};

}  // namespace

TEST_F(ConditionalSoundTest, ConstructorsSetTheirFieldsOverTheDefaults) {
  struct Case {
    ConditionalSound s;
    bool hasSource;
    float maxVolume, onRate, offRate;
  };
  // The meaning of the second argument depends on the count: alone after the player it is
  // maxVolume, but with one more number the two are onRate and offRate and maxVolume stays 1.
  Case cases[] = {
      {ConditionalSound(), false, 1, 1, 1},
      {ConditionalSound(player), true, 1, 1, 1},
      {ConditionalSound(player, 0.5f), true, 0.5f, 1, 1},
      {ConditionalSound(player, 3.0f, 4.0f), true, 1, 3, 4},
      {ConditionalSound(player, 0.5f, 3.0f, 4.0f), true, 0.5f, 3, 4},
  };
  for (auto& c : cases) {
    EXPECT_EQ(bool(c.s.snd), c.hasSource);
    EXPECT_FLOAT_EQ(c.s.maxVolume, c.maxVolume);
    EXPECT_FLOAT_EQ(c.s.onRate, c.onRate);
    EXPECT_FLOAT_EQ(c.s.offRate, c.offRate);
    EXPECT_FLOAT_EQ(c.s.volumePower, 2);
    EXPECT_FLOAT_EQ(c.s.onPitch, 1);
    EXPECT_FLOAT_EQ(c.s.offPitch, 1);
    EXPECT_FLOAT_EQ(c.s.Volume(), 0);
    EXPECT_FLOAT_EQ(c.s.Pitch(), 1);
    ASSERT_TRUE(c.s.condition);
    EXPECT_FALSE(c.s.condition());  // always false until the owner sets one
  }
}

TEST_F(ConditionalSoundTest, WithoutASourceOnlyThePitchFlagIsRefreshed) {
  ConditionalSound s;
  s.condition = [] { return true; };
  s.onPitch = 0.8f;
  s.offPitch = 1.2f;
  // The condition is true, yet with no player neither volume nor pitch moves. The flag is still
  // worked out, true here because 0.8 is below 1.2.
  s.Update(0.5f);
  EXPECT_TRUE(s.PitchInverted());
  EXPECT_FLOAT_EQ(s.Volume(), 0);
  EXPECT_FLOAT_EQ(s.Pitch(), 1);
}

TEST_F(ConditionalSoundTest, VolumeFadesWithTheConditionAndStartsAndStopsThePlayer) {
  struct Case {
    float maxVolume, power, onSeconds, offSeconds;
    float volume, playerVolume;
    bool playing;
  };
  // The volume climbs by onRate a second up to maxVolume and falls by offRate. The player gets it
  // raised to the power: held at 0.6, it plays at 0.6 * 0.6 = 0.36.
  const Case cases[] = {
      {1, 2, 1.0f, 0, 1.0f, 1.0f, true},     // full after 1 s at rate 1, played at 1^2
      {1, 2, 0.5f, 0, 0.5f, 0.25f, true},    // half-way plays at a quarter
      {0.6f, 2, 2.0f, 0, 0.6f, 0.36f, true}, // held at maxVolume
      {1, 1, 0.5f, 0, 0.5f, 0.5f, true},     // power 1 is linear
      {1, 2, 1.0f, 0.5f, 0.5f, 0.25f, true}, // fading out, still heard
      {1, 2, 1.0f, 1.0f, 0, 0, false},       // faded out: stopped
      {1, 2, 0, 1.0f, 0, 0, false},          // never on: never started
  };
  for (const Case& c : cases) {
    // The rows share one player, so it is stopped first; otherwise the row that is never on could
    // find it still playing from an earlier one.
    player->Stop();
    ConditionalSound s = Make(c.maxVolume);
    s.volumePower = c.power;
    on = true;
    Run(s, c.onSeconds);
    on = false;
    Run(s, c.offSeconds);
    EXPECT_NEAR(s.Volume(), c.volume, 1e-4f) << c.onSeconds << " on, " << c.offSeconds << " off";
    EXPECT_NEAR(player->volume, c.playerVolume, 1e-4f);
    EXPECT_EQ(player->IsPlaying(), c.playing);
  }
}

TEST_F(ConditionalSoundTest, PitchHeadsForOnPitchWhileOnAndOffPitchWhileOff) {
  struct Case {
    float onPitch, offPitch, onSeconds, offSeconds, pitch;
  };
  // Pitch starts at 1 and moves by 1 a second, whatever the volume rates of 10 set below. After 1
  // s on it rests at 1.2, and 0.2 s off brings it back to 1.0.
  const Case cases[] = {
      {1.2f, 0.8f, 0.1f, 0, 1.1f},  {1.2f, 0.8f, 1.0f, 0, 1.2f},   {1.2f, 0.8f, 1.0f, 0.2f, 1.0f},
      {1.2f, 0.8f, 1.0f, 2.0f, 0.8f}, {0.8f, 1.2f, 0.1f, 0, 0.9f}, {0.8f, 1.2f, 1.0f, 0, 0.8f},
      {0.8f, 1.2f, 1.0f, 2.0f, 1.2f}, {0.8f, 1.2f, 0, 0.1f, 1.1f},
  };
  for (const Case& c : cases) {
    ConditionalSound s = Make(1, 10, 10);
    s.onPitch = c.onPitch;
    s.offPitch = c.offPitch;
    on = true;
    Run(s, c.onSeconds);
    on = false;
    Run(s, c.offSeconds);
    EXPECT_EQ(s.PitchInverted(), c.onPitch < c.offPitch);
    EXPECT_NEAR(s.Pitch(), c.pitch, 1e-4f) << c.onPitch << "/" << c.offPitch << " " << c.onSeconds << " on, "
                                           << c.offSeconds << " off";
    // The player gets the pitch even while silent, as in the last row, which is never on.
    EXPECT_NEAR(player->pitch, c.pitch, 1e-4f);
  }
}

TEST_F(ConditionalSoundTest, AnEmptyConditionCountsAsOff) {
  ConditionalSound s(player);
  // Replaces the default always-false condition with nothing at all; Update has to check for that
  // before calling it.
  s.condition = nullptr;
  s.Update(0.5f);
  EXPECT_FLOAT_EQ(s.Volume(), 0);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ConditionalSoundTest, APlayerDestroyedUnderItIsLeftAlone) {
  ConditionalSound s = Make();
  on = true;
  s.Update(0.1f);
  // `snd` must notice that its player is gone, since the sound outlives it and is updated again.
  w.k.world.Destroy(player->Object());
  s.Update(0.1f);  // reads as no source
  EXPECT_FALSE(s.snd);
  // The volume stays at the 0.1 of the first update. A second step would have made it 0.2, so the
  // update stopped before fading.
  EXPECT_NEAR(s.Volume(), 0.1f, 1e-5f);
}
