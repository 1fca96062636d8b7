// Sound, particles and tyre marks draw only from the world's presentation
// stream: a kart that spins out (the spin direction comes from the simulation's
// stream) drives exactly the same with its feedback attached as without it.
#include <gtest/gtest.h>

#include "content/kart_feedback/KartEffectsRig.h"
#include "content/kart_feedback/KartSoundRig.h"
#include "content/kart_feedback/TyreMarksRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/TyreMarksFade.h"
#include "tests/kart/KartTestWorld.h"

namespace {

using engine::Vector3;

// Drifts in circles and spins out twice a second, from the physics step, as
// a hazard would.
class SpinningDriver : public engine::Component {
 public:
  engine::Ref<Skidpan::Kart> kart;
  int step = 0;
  void OnPhysicsStep() override {
    Skidpan::Kart* k = kart.Get();
    if (!k) return;
    kart_test::Hold(*k, 1, 0, step % 120 < 60 ? 1.0f : -1.0f, step % 40 > 5);
    if (step % 25 == 24) k->SpinOut(Skidpan::SpinAxis::Yaw, 1);
    ++step;
  }
};

struct Outcome {
  Vector3 position;
  Vector3 forward;
  uint32_t nextRandom = 0;
  uint32_t nextPresentationRandom = 0;
  int emitters = 0, marks = 0, spins = 0;
};

// 144 frames a second for 6 s: presentation runs many frame steps between physics steps.
Outcome Drive(bool presentation) {
  kart_test::KartTestWorld w;
  w.AddPlane(0, 1000, 10);
  Skidpan::Kart& kart = content::BuildDefaultKart(w.Scene(), {0, 0.6f, 0}, {});
  if (presentation) {
    AttachKartSound(kart);
    content::AttachKartEffects(kart);
    AttachTyreMarks(kart);
  }
  Outcome o;
  kart.spinOutEvent.AddListener([&o] { ++o.spins; });
  w.world.CreateObject("driver").AddComponent<SpinningDriver>().kart = &kart;
  w.Flush();
  for (int i = 0; i < 6 * 144; ++i) w.world.Tick(1.0f / 144);
  o.position = kart.GetTransform().Position();
  o.forward = kart.rotator->Forward();
  o.nextRandom = w.world.random.NextU32();
  o.nextPresentationRandom = w.world.presentationRandom.NextU32();
  std::vector<engine::ParticleEmitter*> emitters;
  w.world.FindObjectsOfType(emitters, true);
  o.emitters = int(emitters.size());
  std::vector<Skidpan::TireMark*> marks;
  w.world.FindObjectsOfType(marks, true);
  o.marks = int(marks.size());
  return o;
}

}  // namespace

TEST(PresentationRandom, FeedbackLeavesTheSimulationsNumbersAlone) {
  const Outcome bare = Drive(false);
  const Outcome dressed = Drive(true);
  ASSERT_GT(dressed.emitters, 0);
  ASSERT_GT(dressed.marks, 0) << "the drive should leave tyre marks, or the test shows nothing";
  EXPECT_EQ(bare.emitters, 0);
  EXPECT_GE(bare.spins, 5);
  EXPECT_EQ(dressed.spins, bare.spins);
  EXPECT_NE(dressed.nextPresentationRandom, bare.nextPresentationRandom) << "presentation drew from its own stream";
  EXPECT_EQ(dressed.nextRandom, bare.nextRandom) << "presentation drew from the simulation's stream";
  EXPECT_EQ(dressed.position, bare.position);
  EXPECT_EQ(dressed.forward, bare.forward);
}
