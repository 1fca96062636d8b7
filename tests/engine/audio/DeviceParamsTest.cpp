// What the audio system hands to the device: volume, pitch with Doppler shift,
// positions, and the device's own playing state.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A fake device that writes each source's state into a map it does not own. Tests read the map to
// see what the audio system sent, and edit it to act out what a real device would report back.
struct Recording : AudioBackend {
  struct Src {
    SourceParams params;
    bool playing = false;
    float offset = 0.0f;
    int starts = 0;
  };
  // Belongs to the fixture, which must keep it alive until the backend is gone, since
  // DestroySource still writes to it.
  std::map<int, Src>* sources;
  float listenerGain = -1.0f;
  int next = 0;
  explicit Recording(std::map<int, Src>* s) : sources(s) {}
  bool Silent() const override { return false; }
  std::string Describe() const override { return "recording"; }
  // Ids count up from 1 and are not handed out twice, so the map's size is the number of sources
  // currently held.
  int CreateSource() override {
    (*sources)[++next] = {};
    return next;
  }
  void DestroySource(int s) override { sources->erase(s); }
  void Start(int s, const ClipRef&, bool, float offset) override {
    auto& src = (*sources)[s];
    src.playing = true;
    src.offset = offset;
    ++src.starts;
  }
  void Stop(int s) override { (*sources)[s].playing = false; }
  void SetLoop(int, bool) override {}
  void Apply(int s, const SourceParams& p) override { (*sources)[s].params = p; }
  // Reports the entry as it stands. Nothing here advances the offset or ends a clip, so a test
  // must set those itself.
  bool Query(int s, bool& playing, float& offset) override {
    playing = (*sources)[s].playing;
    offset = (*sources)[s].offset;
    return true;
  }
  void SetListener(Vector3, const Quaternion&, float gain) override { listenerGain = gain; }
  void SetPaused(bool p) override {
    paused = p;
    ++pauseCalls;
  }
  bool paused = false;
  int pauseCalls = 0;
};

// The order of the fields matters. The map comes first because the backend points into it, and the
// world comes last so that it is destroyed before the audio system its players use.
struct DeviceWorld : ::testing::Test {
  std::map<int, Recording::Src> sources;
  Recording* device = new Recording(&sources);
  // Ownership of the backend passes to the audio system here; the raw pointer is kept for
  // inspection and must not be deleted.
  AudioSystem audio{std::unique_ptr<AudioBackend>(device)};
  World world;
  DeviceWorld() { world.AddSystem(&audio); }
  ~DeviceWorld() override { world.RemoveSystem(&audio); }
  SoundPlayer& MakePlayer(Vector3 at) {
    SceneObject& o = world.CreateObject("speaker");
    o.GetTransform().SetPosition(at);
    auto& p = o.AddComponent<SoundPlayer>();
    p.clip = synth::MakeClip("hum", synth::Tone(synth::Wave::Saw, 110, 1.0f));
    p.loop = true;
    p.spatial = true;
    world.Flush();
    return p;
  }
};

TEST_F(DeviceWorld, VolumePitchPositionAndMasterVolumeReachTheDevice) {
  world.CreateObject("ears").AddComponent<AudioListener>();
  SoundPlayer& p = MakePlayer({3, 0, 4});
  p.volume = 0.5f;
  p.pitch = 1.5f;
  p.Play();
  audio.SetMasterVolume(0.25f);
  world.Tick(0.1f);
  ASSERT_EQ(sources.size(), 1u);
  const auto& s = sources.begin()->second;
  EXPECT_FLOAT_EQ(s.params.gain, 0.5f);
  EXPECT_FLOAT_EQ(s.params.pitch, 1.5f);  // standing still: no shift
  EXPECT_EQ(s.params.position, Vector3(3, 0, 4));
  EXPECT_TRUE(s.params.spatial);
  // The master volume travels as the listener's gain and is not multiplied into the source, which
  // keeps its own 0.5 instead of 0.125.
  EXPECT_FLOAT_EQ(device->listenerGain, 0.25f);
}

// The first tick gives the source a known position and the second sees it 4 m closer after 0.1 s,
// which is 40 m/s. With sound at 343 m/s the expected pitch is 343 / 303, about 1.13. A level of 0
// leaves the pitch at 1 for the same movement.
TEST_F(DeviceWorld, DopplerRaisesPitchOfAnApproachingSourceUnlessItsLevelIsZero) {
  world.CreateObject("ears").AddComponent<AudioListener>();
  struct Case {
    float level;
    bool shifted;
  } cases[] = {{1.0f, true}, {0.0f, false}};
  for (auto c : cases) {
    SoundPlayer& p = MakePlayer({0, 0, 100});
    p.dopplerLevel = c.level;
    p.Play();
    world.Tick(0.1f);
    p.GetTransform().SetPosition({0, 0, 96});  // 40 m/s towards the listener
    world.Tick(0.1f);
    if (c.shifted)
      EXPECT_NEAR(p.EffectivePitch(), 343.0f / (343.0f - 40.0f), 1e-3f);
    else
      EXPECT_FLOAT_EQ(p.EffectivePitch(), 1.0f);
    world.Destroy(p.Object());
    world.Tick(0.1f);
  }
}

// Moves its object in physics steps, as a rigid body would.
struct PhysicsMover : Component {
  Vector3 velocity;
  void OnPhysicsStep() override { GetTransform().SetPosition(GetTransform().Position() + velocity * GetTime().deltaTime); }
};

// Only the listener is switched to fixed updates; the player keeps its default mode. The mover
// covers 40 m/s in small physics steps, so the expected ratio is again 343 / 303.
TEST_F(DeviceWorld, WithFixedVelocityUpdatesBodiesMovedInPhysicsStepsGetTheirDoppler) {
  auto& ears = world.CreateObject("ears").AddComponent<AudioListener>();
  ears.velocityUpdateMode = VelocityUpdateMode::Fixed;
  SoundPlayer& p = MakePlayer({0, 0, 100});
  auto& mover = p.Object().AddComponent<PhysicsMover>();
  mover.velocity = {0, 0, -40};  // towards the listener
  world.Flush();
  p.Play();
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);  // five physics steps a frame
  EXPECT_NEAR(p.EffectivePitch(), 343.0f / (343.0f - 40.0f), 1e-3f);
  // Time scale 0 runs no physics steps: nothing moves, so nothing is shifted.
  world.time.timeScale = 0;
  world.Tick(0.1f);
  EXPECT_FLOAT_EQ(p.EffectivePitch(), 1.0f);
}

// The player's fields accept any number, and limits apply on the way to the device: volume 7
// arrives as 1 and pitch -3 as 0.01, so the pitch stays above zero.
TEST_F(DeviceWorld, VolumeAndPitchOutOfRangeAreTamedBeforeTheDevice) {
  SoundPlayer& p = MakePlayer({0, 0, 0});
  p.volume = 7.0f;
  p.pitch = -3.0f;
  p.Play();
  world.Tick(0.1f);
  const auto& s = sources.begin()->second;
  EXPECT_FLOAT_EQ(s.params.gain, 1.0f);
  EXPECT_FLOAT_EQ(s.params.pitch, 0.01f);
  // NaN compares false with every bound, so it needs a result of its own: a volume of NaN becomes
  // silence and a pitch of NaN becomes normal speed.
  p.volume = std::nanf("");
  p.pitch = std::nanf("");
  world.Tick(0.1f);
  EXPECT_FLOAT_EQ(sources.begin()->second.params.gain, 0.0f);
  EXPECT_FLOAT_EQ(sources.begin()->second.params.pitch, 1.0f);
}

TEST_F(DeviceWorld, TheDevicesPlayingStateIsFollowedAndSourcesAreReused) {
  SoundPlayer& p = MakePlayer({0, 0, 0});
  p.Play();
  world.Tick(0.1f);
  ASSERT_EQ(sources.size(), 1u);
  // Two ticks of 0.1 s could not bring the player to 0.42 on its own count, so finding that value
  // shows that the device's offset is the one followed.
  sources.begin()->second.offset = 0.42f;
  world.Tick(0.1f);
  EXPECT_NEAR(p.Time(), 0.42f, 1e-6f);
  sources.begin()->second.playing = false;  // the device ran out of clip
  world.Tick(0.1f);
  EXPECT_FALSE(p.IsPlaying());

  auto click = synth::MakeClip("click", synth::Noise(0.01f, 3));
  p.PlayOneShot(click);
  world.Tick(0.1f);
  size_t afterFirst = sources.size();
  // Marks every source as finished, as a device would once the clips ran out; the tick that
  // follows lets the audio system notice.
  for (auto& [id, s] : sources) s.playing = false;
  world.Tick(0.1f);
  EXPECT_EQ(p.OneShotsPlaying(), 0);
  p.PlayOneShot(click);
  EXPECT_EQ(sources.size(), afterFirst);  // a freed source was used again
}

}  // namespace

// A suspended app (a full-screen ad over the game) holds the device: sounds
// keep their place and play on afterwards, neither stopped nor started again.
TEST_F(DeviceWorld, ASuspendedWorldPausesTheDeviceAndResumesItAfterwards) {
  SoundPlayer& p = MakePlayer({0, 0, 0});
  p.Play();
  world.Tick(0.1f);
  ASSERT_EQ(sources.size(), 1u);
  // The start count is kept so that a true resume can be told from a stop followed by a new start,
  // which would leave the source playing as well.
  int starts = sources.begin()->second.starts;
  world.SetSuspended(true);
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_TRUE(device->paused);
  // Five suspended ticks lead to one call, so the pause goes to the device on the change and not
  // on every frame.
  EXPECT_EQ(device->pauseCalls, 1);
  EXPECT_TRUE(p.IsPlaying());
  world.SetSuspended(false);
  world.Tick(0.1f);
  EXPECT_FALSE(device->paused);
  EXPECT_EQ(device->pauseCalls, 2);
  EXPECT_EQ(sources.begin()->second.starts, starts);
  EXPECT_TRUE(sources.begin()->second.playing);
}

}  // namespace engine
