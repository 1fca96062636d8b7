/*
 * Exercises SoundPlayer on an audio system without a device, where ticking the world moves
 * playback along. Tests start a main clip or one-shots, run frames of fixed length and read back
 * the playing state, time and one-shot count. The rest covers the master volume, a player whose
 * system is gone, and the log output when a real device is asked for.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Seconds per frame. The expected times follow from it: two frames put a clip at 0.2 s, five end a
// clip of 0.5 s.
constexpr float kFrame = 0.1f;

// A world with a silent audio system; the system outlives the world's scene.
struct SilentWorld : ::testing::Test {
  // Must stay above the world: fields are destroyed in reverse order, so the players go first.
  AudioSystem audio;
  World world;
  SilentWorld() { world.AddSystem(&audio); }
  ~SilentWorld() override { world.RemoveSystem(&audio); }
  SoundPlayer& MakePlayer(float clipSeconds) {
    SceneObject& o = world.CreateObject("speaker");
    SoundPlayer& p = o.AddComponent<SoundPlayer>();
    p.clip = synth::MakeClip("beep", synth::Tone(synth::Wave::Sine, 440, clipSeconds));
    world.Flush();
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
};

TEST_F(SilentWorld, PlayingAdvancesTimeAndEndsAfterTheClip) {
  EXPECT_TRUE(audio.Silent());
  SoundPlayer& p = MakePlayer(0.5f);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  Frames(2);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_NEAR(p.Time(), 0.2f, 1e-4f);
  Frames(3);  // 0.5 s: the clip has ended
  EXPECT_FALSE(p.IsPlaying());
  // A clip that ends rewinds to 0; the time does not rest at the clip's length.
  EXPECT_EQ(p.Time(), 0.0f);
}

TEST_F(SilentWorld, LoopWrapsAndPitchSpeedsItUp) {
  SoundPlayer& p = MakePlayer(0.5f);
  p.loop = true;
  p.pitch = 2.0f;
  p.Play();
  Frames(3);  // 0.3 s at double speed = 0.6 s of clip, wrapped to 0.1
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_NEAR(p.Time(), 0.1f, 1e-4f);
  p.Stop();
  EXPECT_FALSE(p.IsPlaying());
  Frames(1);
  EXPECT_FALSE(p.IsPlaying());
}

// A time set on a stopped player is kept, and Play starts from it without rewinding: 0.7 plus two
// frames gives 0.9.
TEST_F(SilentWorld, SetTimeBeforePlayStartsThere) {
  SoundPlayer& p = MakePlayer(1.0f);
  p.SetTime(0.7f);
  EXPECT_NEAR(p.Time(), 0.7f, 1e-6f);
  p.Play();
  Frames(2);
  EXPECT_NEAR(p.Time(), 0.9f, 1e-4f);
}

// Each call counts separately, even with the same clip. The clip lasts 0.25 s, so all three are
// still there after 0.2 s and gone after 0.3 s.
TEST_F(SilentWorld, OneShotsOverlapAndEndOnTheirOwn) {
  SoundPlayer& p = MakePlayer(1.0f);
  auto star = synth::MakeClip("star", synth::Tone(synth::Wave::Triangle, 880, 0.25f));
  p.PlayOneShot(star);
  p.PlayOneShot(star, 0.5f);
  p.PlayOneShot(star);
  EXPECT_EQ(p.OneShotsPlaying(), 3);
  EXPECT_FALSE(p.IsPlaying());  // one-shots leave the main clip alone
  Frames(2);
  EXPECT_EQ(p.OneShotsPlaying(), 3);
  Frames(1);
  EXPECT_EQ(p.OneShotsPlaying(), 0);
}

TEST_F(SilentWorld, StopCutsOneShotsAndSwitchingOffStops) {
  SoundPlayer& p = MakePlayer(1.0f);
  p.loop = true;
  p.Play();
  p.PlayOneShot(p.clip);
  p.Stop();
  EXPECT_EQ(p.OneShotsPlaying(), 0);
  EXPECT_FALSE(p.IsPlaying());

  p.playOnStart = true;
  p.Play();
  p.Object().SetActive(false);
  EXPECT_FALSE(p.IsPlaying());
  p.Object().SetActive(true);  // plays again because playOnStart
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(SilentWorld, PlayWithoutAClipAndAnEmptyClipDoNothingHarmful) {
  SoundPlayer& p = MakePlayer(1.0f);
  p.clip = nullptr;
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
  p.PlayOneShot(nullptr);
  EXPECT_EQ(p.OneShotsPlaying(), 0);
  // A clip with no samples is a different case from no clip at all. It is checked only after a
  // frame, so what Play reports at once is left open.
  p.clip = AudioClip::FromSamples("empty", {}, 44100);
  p.Play();
  Frames(1);
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(SilentWorld, MasterVolumeIsClampedAndKeptAcrossScenes) {
  // NaN turns into full volume here. The row with 0 has to stay last, because the check after the
  // scene change expects the volume it leaves behind.
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.0f, 0.0f}};
  for (auto c : cases) {
    SetMasterVolume(world, c.in);
    EXPECT_EQ(MasterVolume(world), c.out) << c.in;
  }
  world.AddScene("other", [](Scene&) {});
  world.LoadScene("other");
  Frames(1);
  EXPECT_EQ(MasterVolume(world), 0.0f);
}

// The system lives on the heap so that it can be destroyed while the world and its player remain.
// It must leave the world first, or the world would keep a dangling pointer. Afterwards Stop and
// Play still work on the player's own state.
TEST_F(SilentWorld, PlayersOutlivingTheSystemDoNotCrash) {
  auto own = std::make_unique<AudioSystem>();
  World w;
  w.AddSystem(own.get());
  SceneObject& o = w.CreateObject("speaker");
  SoundPlayer& p = o.AddComponent<SoundPlayer>();
  p.clip = synth::MakeClip("beep", synth::Tone(synth::Wave::Sine, 440, 0.5f));
  w.Flush();
  p.Play();
  w.RemoveSystem(own.get());
  own.reset();
  p.Stop();
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
}

TEST(AudioDevice, OpensOrFallsBackToSilenceWithOneLine) {
  std::vector<std::string> lines;
  // The sink refers to the local list, so the previous sink must be put back before this test
  // returns.
  LogSink previous = SetLogSink([&](LogLevel, std::string_view area, std::string_view m) {
    if (area == "audio") lines.emplace_back(m);
  });
  {
    AudioSystem audio(OpenSoundDevice());
    World world;
    world.AddSystem(&audio);
    SceneObject& o = world.CreateObject("speaker");
    auto& p = o.AddComponent<SoundPlayer>();
    p.clip = synth::MakeClip("beep", synth::Tone(synth::Wave::Sine, 440, 0.2f));
    world.Flush();
    p.Play();
    world.Tick(0.016f);
    EXPECT_TRUE(p.IsPlaying());
    world.RemoveSystem(&audio);
  }
  SetLogSink(previous);
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine
