#include "content/freedrive/PlayerKart.h"

#include "content/kart_feedback/KartEffectsRig.h"
#include "content/kart_feedback/KartSoundRig.h"
#include "content/kart_feedback/TyreMarksRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "drivers/BasicWaypointFollower.h"
#include "engine/core/SceneObject.h"
#include "input/InputManager.h"
#include "input/KartInput.h"
#include "input/RunTape.h"
#include "kart/Kart.h"

namespace content {
namespace {

// Lets whichever controls the player touches drive the kart: the on-screen
// controls (mobile channel) while any of them is held, else keys and gamepad.
class PlayerInputSwitch : public engine::Component {
 public:
  engine::Ref<Skidpan::KartInputPlayer> standard;
  engine::Ref<Skidpan::KartInputMobile> mobile;

  void OnFrame() override {
    auto* s = standard.Get();
    auto* m = mobile.Get();
    if (!s || !m) return;
    const Skidpan::MobileInputStruct& t = Skidpan::InputManager::MobileInput;
    bool touch = t.accelInput != 0 || t.brakeInput != 0 || t.steerInput != 0 || t.driftButton || t.boostButton ||
                 t.itemButtonDown;
    s->SetEnabled(!touch);
    m->SetEnabled(touch);
  }
};

}  // namespace

Skidpan::Kart& BuildPlayerKart(engine::Scene& scene, const PlayerKartOptions& o) {
  Skidpan::Kart& kart = BuildDefaultKart(scene, o.position, o.rotation, o.presets, "PlayerKart");
  engine::SceneObject& root = kart.Object();
  root.tag = "Player";
  // Model, sound, particles and tyre marks only where someone sees and hears
  // them: they draw from the presentation stream, so a headless run without
  // them plays the same race as a window.
  if (o.visuals) {
    if (o.model) DressKart(kart, *o.model);
    else DressKart(kart);
    AttachKartSound(kart);
    AttachKartEffects(kart);
    AttachTyreMarks(kart);
  }
  if (o.replay) {
    auto& replay = root.AddComponent<Skidpan::KartInputReplay>();
    replay.recording = o.replay;
    // After a restart the new kart goes on where the old one stopped.
    if (Skidpan::RunTape* tape = Skidpan::RunTape::Of(scene.GetWorld())) replay.played = tape->ControlsPlayed();
  } else if (o.autopilot) {
    auto& follower = root.AddComponent<Skidpan::BasicWaypointFollower>();
    follower.targetPoint = o.firstWaypoint;
  } else {
    auto& sw = root.AddComponent<PlayerInputSwitch>();
    sw.standard = &root.AddComponent<Skidpan::KartInputPlayer>();
    sw.mobile = &root.AddComponent<Skidpan::KartInputMobile>();
    sw.mobile->SetEnabled(false);
  }
  if (o.record) {
    auto& recorder = root.AddComponent<Skidpan::KartInputRecorder>();  // after the source: sees what it applied
    recorder.kart = &kart;
    recorder.recording = o.record;
  }
  return kart;
}

}  // namespace content
