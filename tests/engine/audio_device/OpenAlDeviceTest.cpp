// The OpenAL Soft backend for real, on OpenAL Soft's null output (mixes in
// real time, plays to nowhere), so machines without a sound card run it too.
// Its own program: the output must be chosen before OpenAL's first call.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

struct NullDevice : ::testing::Test {
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
  std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(OpenSoundDevice());
  std::unique_ptr<World> world = std::make_unique<World>();
  NullDevice() { world->AddSystem(audio.get()); }
  ~NullDevice() override {
    world.reset();  // players go before the device
    audio.reset();
  }
  SoundPlayer& MakePlayer(float seconds, bool loop = false) {
    SceneObject& o = world->CreateObject("speaker");
    auto& p = o.AddComponent<SoundPlayer>();
    p.clip = synth::MakeClip("tone", synth::Tone(synth::Wave::Sine, 440, seconds, 0.3f));
    p.loop = loop;
    world->Flush();
    return p;
  }
  // Frames with real time passing, until `done` or about 5 s.
  template <class F>
  bool RunUntil(F done) {
    for (int i = 0; i < 250; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      world->Tick(0.02f);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(NullDevice, AClipPlaysOnTheDeviceAndEnds) {
  if (audio->Silent()) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  EXPECT_NE(audio->Describe().find("OpenAL"), std::string::npos);
  SoundPlayer& p = MakePlayer(0.25f);
  p.Play();
  world->Tick(0.02f);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_TRUE(RunUntil([&] { return !p.IsPlaying(); }));
  EXPECT_EQ(p.Time(), 0.0f);
}

TEST_F(NullDevice, LoopsStartWhereTheyWereSetAndStopOnRequest) {
  if (audio->Silent()) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  SoundPlayer& p = MakePlayer(1.0f, true);
  p.spatial = true;
  p.GetTransform().SetPosition({3, 0, 5});
  p.SetTime(0.6f);
  p.Play();
  world->Tick(0.02f);
  EXPECT_GE(p.Time(), 0.59f);
  EXPECT_TRUE(RunUntil([&] { return p.Time() < 0.5f; }));  // wrapped round: still looping
  EXPECT_TRUE(p.IsPlaying());
  p.Stop();
  world->Tick(0.02f);
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(NullDevice, ManyOverlappingOneShotsEndAndSwitchingOffSilences) {
  if (audio->Silent()) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  SoundPlayer& p = MakePlayer(0.1f);
  for (int i = 0; i < 40; ++i) p.PlayOneShot(p.clip, 0.5f);
  world->Tick(0.02f);
  EXPECT_GT(p.OneShotsPlaying(), 0);
  EXPECT_TRUE(RunUntil([&] { return p.OneShotsPlaying() == 0; }));
  p.loop = true;
  p.Play();
  world->Tick(0.02f);
  p.Object().SetActive(false);
  world->Tick(0.02f);
  EXPECT_FALSE(p.IsPlaying());
}

}  // namespace
}  // namespace engine
