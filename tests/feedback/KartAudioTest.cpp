// KartAudio: engine load, the boost and tyre loops, one-shots, and the sound
// rig on the default kart.
#include <gtest/gtest.h>

#include <cmath>

#include "content/kart_feedback/KartAudioClips.h"
#include "content/kart_feedback/KartSoundRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "feedback/KartAudio.h"
#include "tests/feedback/KartAudioTestWorld.h"

using engine::Vector3;
using kart_audio_test::TestLoop;
using Skidpan::KartAudio;

namespace {

// A kart (no ground, never ticked) with a KartAudio at its class defaults;
// frames are run by hand so the kart's state is exactly what the test sets.
struct KartAudioTest : ::testing::Test {
  // Declared first, so it is destroyed last. The raw pointers below refer to objects that live in
  // this world and own nothing themselves.
  kart_audio_test::AudioKartWorld w;
  Skidpan::Kart* kart = nullptr;
  KartAudio* audio = nullptr;
  engine::SoundPlayer *engineP = nullptr, *boostP = nullptr, *tireP = nullptr, *oneShotP = nullptr;
  // Each name gets its own clip object, and the tests tell sounds apart by comparing these
  // references, so one clip must not stand in for two roles.
  engine::ClipRef engineClip = TestLoop("engine"), boostClip = TestLoop("boost"), screech = TestLoop("screech"),
                  dirt = TestLoop("dirt"), jump = TestLoop("jump"), land = TestLoop("land");

  // Hangs a looping player on a child object of the kart. Passing a null clip is fine here: the
  // tyre player gets its clip from KartAudio during a frame, and the one-shot player is handed one
  // with each sound.
  engine::SoundPlayer* Player(const char* name, engine::ClipRef clip) {
    auto& o = w.k.world.CreateObject(name, &kart->GetTransform());
    auto& p = o.AddComponent<engine::SoundPlayer>();
    p.clip = std::move(clip);
    p.loop = true;
    return &p;
  }
  void SetUp() override {
    kart = &w.k.AddKart();
    engineP = Player("engine", engineClip);
    boostP = Player("boost", boostClip);
    tireP = Player("tire", nullptr);
    oneShotP = Player("oneShot", nullptr);
    // The players and clips are assigned between adding the component and the flush. The flush
    // carries out creation, and the creation test depends on the players being known by then,
    // because that is when the engine offset and the doppler level are set.
    audio = &kart->Object().AddComponent<KartAudio>();
    audio->engineSnd = engineP;
    audio->boostSnd = Skidpan::ConditionalSound(boostP);
    audio->tireSnd = Skidpan::ConditionalSound(tireP);
    audio->oneShotSource = oneShotP;
    audio->defaultTireSnd = screech;
    audio->tireSndClips["dirt"] = dirt;
    audio->jumpSnd = jump;
    audio->landSnd = land;
    w.k.Flush();
    // Set by hand because nothing ticks the kart. Left false, the airborne weight would shrink
    // from frame to frame and lower the engine load that the tests expect.
    kart->grounded = true;
  }
  // Frames of the sound alone: KartAudio's frame step, then the audio system's.
  void Frames(float seconds, float dt = 0.02f) {
    // Rounded, not truncated: if 0.3 / 0.02 comes out just under 15 in floating point, it must
    // still give 15 frames.
    int n = int(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) {
      // The world's clock does not run in these tests, so both frame times are written before the
      // step that reads them.
      w.k.world.time.deltaTime = dt;
      w.k.world.time.unscaledDeltaTime = dt;
      // KartAudio goes first so that the audio system acts on the clip, volume and pitch of this
      // frame rather than those of the one before.
      audio->OnFrame();
      w.audio.EndFrame(w.k.world);
    }
  }
  void Slide(int wheel, Skidpan::GroundSurfacePresetRef surface) {
    // Clears the wheels first, so that a wheel left sliding by an earlier call cannot decide the
    // clip. Its old surface record stays in place, but it no longer slides.
    for (auto& wh : kart->wheels) wh->sliding = wh->grounded = false;
    // A negative wheel means that nothing slides. It has to leave here, before the number is cast
    // to an unsigned index.
    if (wheel < 0) return;
    kart->wheels[size_t(wheel)]->grounded = true;
    kart->wheels[size_t(wheel)]->sliding = true;
    kart->wheels[size_t(wheel)]->surfaceProps = std::move(surface);
  }
};

// Builds a surface record that carries just a sound name. The fixture maps "dirt" to a clip, so
// other names, and the empty one, must fall back to the default screech.
Skidpan::GroundSurfacePresetRef Surface(const char* tireSnd) {
  auto p = std::make_shared<Skidpan::GroundSurfacePreset>();
  p->tireSnd = tireSnd;
  return p;
}

}  // namespace

TEST_F(KartAudioTest, EngineLoadFollowsSpeedBoostAndBurnout) {
  struct Case {
    float speedZ, maxSpeed, boostReserve;
    bool burnout;
    float load;
  };
  // The expected load is |speed| / top speed plus 0.1 per unit of reserve, held to at most 1.
  // Example: 30 / 30 + 5 * 0.1 = 1.5, which becomes 1. Volume is then 0.5 + load / 2 and the pitch
  // target is 0.5 + load.
  const Case cases[] = {
      {15, 30, 0, false, 0.5f},     // half speed: pitch 1.0, volume 0.75
      {-15, 30, 0, false, 0.5f},    // reversing counts the same
      {0, 30, 0, true, 1.0f},       // burnout at rest: full load
      {0, 30, 2, false, 0.2f},      // 0.1 per unit of reserve
      {30, 30, 5, false, 1.0f},     // clamped to full
      {0.005f, 0, 0, false, 0.5f},  // no top speed: divided by 0.01
  };
  for (const Case& c : cases) {
    kart->localVel = {0, 0, c.speedZ};
    kart->maxSpeed = c.maxSpeed;
    kart->boostReserve = c.boostReserve;
    kart->burnout = c.burnout;
    // Pitch is smoothed and would carry over from the row before, so each row restarts it at the
    // value that the one-step check counts from.
    engineP->pitch = 0.5f;
    Frames(0.02f);
    float target = 0.5f + c.load;
    EXPECT_NEAR(engineP->volume, 0.5f + 0.5f * c.load, 1e-4f) << "speed " << c.speedZ;  // not smoothed
    // A rate of 10 over 0.02 s covers 0.2 of the gap. For load 0.5 the target is 1.0, so one frame
    // moves pitch from 0.5 to 0.6.
    EXPECT_NEAR(engineP->pitch, 0.5f + (target - 0.5f) * 0.2f, 1e-4f);                  // one step of rate 10
    // A hundred more frames leave 0.8 to the power 101 of the gap, far below the tolerance.
    Frames(2.0f);
    EXPECT_NEAR(engineP->pitch, target, 1e-3f);
  }
}

TEST_F(KartAudioTest, AirborneSpeedWeightDecaysToItsFloorAndResetsOnTheGround) {
  kart->grounded = false;
  // The weight starts at 1 and loses 0.1 per second, which is 0.002 per frame: 100 frames bring it
  // to 0.8.
  Frames(2.0f);
  EXPECT_NEAR(audio->AirPitchFactor(), 0.8f, 1e-4f);
  kart->localVel = {0, 0, 30};
  Frames(0.02f);
  // One further frame has passed, so the weight is 0.798 and full speed gives a volume of 0.5 +
  // 0.5 * 0.798 = 0.899.
  EXPECT_NEAR(engineP->volume, 0.5f + 0.5f * 30 / 30 * (0.8f - 0.002f), 1e-3f);
  // The time in the air is now 5.02 s, which would give 0.498 without the floor. The next five
  // seconds show that it stays at 0.5.
  Frames(3.0f);
  EXPECT_FLOAT_EQ(audio->AirPitchFactor(), 0.5f);
  Frames(5.0f);
  EXPECT_FLOAT_EQ(audio->AirPitchFactor(), 0.5f);
  kart->grounded = true;
  // A single frame on the ground restores the full weight, with no ramp back up.
  Frames(0.02f);
  EXPECT_FLOAT_EQ(audio->AirPitchFactor(), 1.0f);
}

TEST_F(KartAudioTest, BoostLoopFollowsTheReserve) {
  kart->boostReserve = 1;
  Frames(0.5f);
  // The rise is not linear: 0.25 after half a second and 1 after a whole one, which fits the
  // square of the elapsed time.
  EXPECT_NEAR(boostP->volume, 0.25f, 1e-4f);
  EXPECT_TRUE(boostP->IsPlaying());
  Frames(0.5f);
  EXPECT_NEAR(boostP->volume, 1.0f, 1e-4f);
  kart->boostReserve = 0;
  Frames(1.0f);
  EXPECT_FALSE(boostP->IsPlaying());
  // The loop was started once and kept running while its volume rose; a second start would be
  // heard as a click or a jump.
  EXPECT_EQ(w.StartsOf(boostClip).size(), 1u);
}

TEST_F(KartAudioTest, TyreClipComesFromTheSlidingWheelsSurfaceElseTheDefault) {
  struct Case {
    int wheel;
    Skidpan::GroundSurfacePresetRef surface;
    bool sliding;
    engine::ClipRef clip;
  };
  const Case cases[] = {
      {2, Surface("dirt"), true, dirt},       // named and known
      {1, Surface(""), true, screech},        // names no sound
      {0, Surface("marble"), true, screech},  // names a sound nobody made
      {3, nullptr, true, screech},            // no surface record
      {-1, nullptr, false, screech},          // nothing sliding: default, and fading
  };
  for (const Case& c : cases) {
    Slide(c.wheel, c.surface);
    // The direction of the volume tells sliding from fading. The row without a sliding wheel comes
    // last, so the earlier rows have already raised the volume and there is something to fade.
    float before = audio->tireSnd.Volume();
    Frames(0.02f);
    EXPECT_EQ(tireP->clip, c.clip) << "wheel " << c.wheel;
    EXPECT_EQ(audio->tireSnd.Volume() > before, c.sliding);
  }
}

TEST_F(KartAudioTest, SlidingOntoAnotherSurfaceSwitchesTheLoopButAFadeOutKeepsItsClip) {
  Slide(0, Surface(""));
  Frames(0.3f);
  ASSERT_EQ(w.StartsOf(screech).size(), 1u);
  Slide(0, Surface("dirt"));
  Frames(0.1f);
  ASSERT_EQ(w.StartsOf(dirt).size(), 1u);  // heard at once
  Slide(-1, nullptr);
  Frames(0.1f);  // fading: the default clip is set but the dirt loop plays on
  // Still the single start from the first slide. A second one would mean that the default clip had
  // cut into the dirt loop during its fade.
  EXPECT_EQ(w.StartsOf(screech).size(), 1u);
  EXPECT_TRUE(tireP->IsPlaying());
  Slide(0, Surface("dirt"));
  Frames(0.1f);  // back on dirt before the fade ended: no restart
  EXPECT_EQ(w.StartsOf(dirt).size(), 1u);
}

TEST_F(KartAudioTest, ImpactVolumeFollowsImpactSpeed) {
  engine::ClipRef hit = TestLoop("hit");
  // With one clip in the array the pick is fixed, so the starts can be looked up by that clip.
  audio->collisionSnds = {hit};
  struct Case {
    float speed, volume;
  };
  // Gain is speed / 10 held between 0 and 1, so 6 gives 0.6 and 15 gives 1. NaN must end as
  // silence and infinity as full volume, not reach the device as they are.
  const Case cases[] = {{6, 0.6f}, {15, 1.0f}, {0, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
  for (const Case& c : cases) {
    w.starts.clear();
    audio->PlayCollisionSnd(Vector3{100, 5, -3}, Vector3{0, 0, c.speed});
    // A gain of 0 still counts as a start: silent impacts are played, not skipped. The start is
    // recorded during the call itself, without a frame in between.
    ASSERT_EQ(w.StartsOf(hit).size(), 1u) << c.speed;
    EXPECT_NEAR(w.StartsOf(hit)[0].gain, c.volume, 1e-5f) << c.speed;
  }
}

TEST_F(KartAudioTest, ImpactClipIsPickedFromTheWholeArray) {
  audio->collisionSnds = {TestLoop("a"), TestLoop("b"), TestLoop("c")};
  for (int i = 0; i < 300; ++i) audio->PlayCollisionSnd(10.0f);
  // An even pick gives about 100 plays per clip with a spread near 8, so 50 leaves ample room for
  // chance yet catches a clip that is rarely or never chosen.
  for (auto& clip : audio->collisionSnds) EXPECT_GT(w.StartsOf(clip).size(), 50u) << clip->Name();
  audio->collisionSnds.clear();
  w.starts.clear();
  // An empty array has nothing to pick from, so the call must return without a start.
  audio->PlayCollisionSnd(10.0f);
  EXPECT_TRUE(w.starts.empty());
}

TEST_F(KartAudioTest, OneShotsPlayOnceAtFullVolumeAndSkipWhatIsMissing) {
  audio->PlayJumpSnd();
  audio->PlayLandSnd();
  ASSERT_EQ(w.StartsOf(jump).size(), 1u);
  EXPECT_FLOAT_EQ(w.StartsOf(jump)[0].gain, 1.0f);
  // The fixture's player has its loop flag set, so this shows that a one-shot ignores the flag of
  // the player it goes through.
  EXPECT_FALSE(w.StartsOf(jump)[0].loop);
  EXPECT_EQ(w.StartsOf(land).size(), 1u);
  w.starts.clear();
  audio->PlayBoostStartSnd();  // no clips given
  audio->PlayBoostFailSnd();
  audio->PlayItemUseSnd();
  audio->PlayItemHitSnd();
  // From here the clips exist but the player does not, the reverse of the four calls above.
  audio->oneShotSource = nullptr;
  audio->PlayJumpSnd();
  audio->collisionSnds = {jump};
  audio->PlayCollisionSnd(10.0f);
  EXPECT_TRUE(w.starts.empty());
}

TEST_F(KartAudioTest, CreationOffsetsTheEngineAndSwitchesDopplerOff) {
  EXPECT_GE(engineP->Time(), 0.0f);
  // The upper bound stays 0.01 short of the clip's end, so playback never begins at or past it.
  EXPECT_LE(engineP->Time(), engineClip->Length() - 0.01f);
  for (engine::SoundPlayer* p : {engineP, boostP, tireP, oneShotP}) EXPECT_FLOAT_EQ(p->dopplerLevel, 0);
  EXPECT_FALSE(engineP->IsPlaying());  // never started here
}

TEST(KartAudio, WithoutAKartOrPlayersNothingHappens) {
  kart_audio_test::AudioKartWorld w;
  auto& o = w.k.world.CreateObject("lonely");
  auto& audio = o.AddComponent<KartAudio>();
  audio.zeroDoppler = false;
  w.k.Flush();
  w.k.world.time.deltaTime = 0.02f;
  audio.OnFrame();
  audio.PlayJumpSnd();
  audio.PlayCollisionSnd(Vector3{}, Vector3{0, 0, 10});
  EXPECT_EQ(audio.TheKart(), nullptr);
  EXPECT_TRUE(w.starts.empty());
}

// ---------------------------------------------------------------- the rig on the default kart

namespace {

struct KartAudioRig : ::testing::Test {
  kart_audio_test::AudioKartWorld w;
  Skidpan::Kart* kart = nullptr;
  KartAudio* audio = nullptr;
  // The same shared clip set that the rig plays from, so the tests can compare clips by identity.
  const content::KartAudioClips& clips = content::GetKartAudioClips();

  void SetUp() override {
    w.k.AddPlane();
    kart = &content::BuildDefaultKart(w.k.Scene(), {0, 0.6f, 0}, engine::Quaternion{});
    AttachKartSound(*kart);
    w.k.Flush();
    audio = kart->GetComponent<KartAudio>();
  }
};

}  // namespace

TEST_F(KartAudioRig, KartEventsPlayTheirClips) {
  ASSERT_NE(audio, nullptr);
  struct Case {
    std::function<void()> fire;
    engine::ClipRef clip;
  };
  // The first four rows fire kart events and so also prove that the rig connected its listeners.
  // The two item sounds are called directly on KartAudio.
  const Case cases[] = {
      {[&] { kart->jumpEvent.Invoke(); }, clips.jump},
      {[&] { kart->landEvent.Invoke(); }, clips.land},
      {[&] { kart->boostStartEvent.Invoke(); }, clips.boostStart},
      {[&] { kart->boostFailEvent.Invoke(); }, clips.boostFail},
      {[&] { audio->PlayItemUseSnd(); }, clips.itemUse},
      {[&] { audio->PlayItemHitSnd(); }, clips.itemHit},
  };
  for (const Case& c : cases) {
    w.starts.clear();
    c.fire();
    ASSERT_EQ(w.StartsOf(c.clip).size(), 1u) << c.clip->Name();
    // Counts the starts of other clips too, so an event wired to two sounds fails here.
    EXPECT_EQ(w.starts.size(), 1u);
  }
  w.starts.clear();
  kart->collisionEvent.Invoke(Vector3{}, Vector3{5, 0, 0});
  ASSERT_EQ(w.starts.size(), 1u);
  // Speed 5 gives 0.4 on this kart, or 0.08 per unit, where the bare component in the fixture
  // above gives 0.1 per unit.
  EXPECT_NEAR(w.starts[0].gain, 0.4f, 1e-5f);
}

TEST_F(KartAudioRig, DrivingDriftingAndBoostingOnTheDefaultKart) {
  // The engine hums from the start and climbs with speed.
  w.k.SimulateWith(3.0f, [&](int) { kart_test::Hold(*kart, 1); });
  auto* engineP = audio->engineSnd.Get();
  ASSERT_NE(engineP, nullptr);
  EXPECT_TRUE(engineP->IsPlaying());
  EXPECT_GT(engineP->pitch, 1.0f);
  EXPECT_FALSE(audio->tireSnd.snd->IsPlaying());
  // A drift slides the wheels: the screech plays.
  w.k.SimulateWith(2.2f, [&](int) { kart_test::Hold(*kart, 1, 0, 1, true); });
  EXPECT_TRUE(audio->tireSnd.snd->IsPlaying());
  EXPECT_EQ(audio->tireSnd.snd->clip, clips.screech);
  EXPECT_GE(w.StartsOf(clips.jump).size(), 1u);  // the drift press hops
  // Released with levels earned: boost start and the boost loop.
  w.k.SimulateWith(0.3f, [&](int) { kart_test::Hold(*kart, 1); });
  // The recorded starts are not cleared in this test, so this counts from creation: no boost began
  // before the release.
  EXPECT_EQ(w.StartsOf(clips.boostStart).size(), 1u);
  EXPECT_TRUE(audio->boostSnd.snd->IsPlaying());
  // Reserve spent and faded: quiet again.
  w.k.SimulateWith(5.0f, [&](int) { kart_test::Hold(*kart, 1); });
  EXPECT_FALSE(audio->boostSnd.snd->IsPlaying());
  EXPECT_FALSE(audio->tireSnd.snd->IsPlaying());
}

TEST_F(KartAudioRig, ASecondAttachAddsNothing) {
  AttachKartSound(*kart);
  w.k.Flush();
  std::vector<KartAudio*> all;
  w.k.world.FindObjectsOfType(all);
  EXPECT_EQ(all.size(), 1u);
  w.starts.clear();
  // Counting components would miss a listener added twice, so the event is fired as well: two
  // listeners would give two starts.
  kart->jumpEvent.Invoke();
  EXPECT_EQ(w.starts.size(), 1u);
}

TEST(KartAudioRigSurface, RollingOverDirtPlaysTheGravelLoop) {
  kart_audio_test::AudioKartWorld w;
  auto dirt = std::make_shared<Skidpan::GroundSurfacePreset>();
  // Makes the wheels count as sliding while the kart merely rolls, so the tyre loop plays without
  // a drift.
  dirt->alwaysSlide = true;
  dirt->tireSnd = "dirt";
  w.k.AddPlane().AddComponent<Skidpan::GroundSurface>().props = dirt;
  Skidpan::Kart& kart = content::BuildDefaultKart(w.k.Scene(), {0, 0.6f, 0}, engine::Quaternion{});
  AttachKartSound(kart);
  w.k.Flush();
  w.k.SimulateWith(2.0f, [&](int) { kart_test::Hold(kart, 1); });
  const auto& clips = content::GetKartAudioClips();
  auto* audio = kart.GetComponent<KartAudio>();
  EXPECT_TRUE(audio->tireSnd.snd->IsPlaying());
  EXPECT_EQ(audio->tireSnd.snd->clip, clips.gravel);
  // Checked over the whole run: the default clip must not be heard even briefly before the surface
  // is known.
  EXPECT_TRUE(w.StartsOf(clips.screech).empty());
}
