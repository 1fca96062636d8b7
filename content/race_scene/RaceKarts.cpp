#include "content/race_scene/RaceKarts.h"

#include <array>
#include <vector>

#include "content/kart_feedback/KartEffectsRig.h"
#include "content/kart_feedback/KartSoundRig.h"
#include "content/kart_feedback/TyreMarksRig.h"
#include "content/kart_model/KartModel.h"
#include "content/kart_rig/DefaultKart.h"
#include "drivers/BasicWaypointFollowerDrift.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/SceneObject.h"
#include "input/InputRecording.h"
#include "input/RunTape.h"
#include "content/items/ItemRig.h"
#include "items/ItemCaster.h"
#include "kart/Kart.h"
#include "kart/KartWheel.h"
#include "race/CarCpmanager.h"

namespace content {

namespace {
using engine::Color;

KartModelColors Look(int look) {
  KartModelColors c;
  switch (look) {
    case 1:  // teal and white
      c.body = Color::Hex(0x19a7a0);
      c.accent = Color::Hex(0xf2f2ee);
      c.suit = Color::Hex(0x2b2d33);
      c.helmet = Color::Hex(0x19a7a0);
      break;
    case 2:  // purple and orange
      c.body = Color::Hex(0x7a3fc4);
      c.accent = Color::Hex(0xff8a1f);
      c.suit = Color::Hex(0xff8a1f);
      c.helmet = Color::Hex(0x2b2d33);
      break;
    case 3:  // lime and black
      c.body = Color::Hex(0x8fd13a);
      c.accent = Color::Hex(0x1d1f24);
      c.suit = Color::Hex(0xe8322b);
      c.helmet = Color::Hex(0xffd23f);
      break;
    default:
      break;
  }
  return c;
}

void Dress(Skidpan::Kart& kart, int look) {
  static const std::array<KartModel, 4> models = {BuildKartModel(Look(0)), BuildKartModel(Look(1)),
                                                  BuildKartModel(Look(2)), BuildKartModel(Look(3))};
  DressKart(kart, models[size_t(look % 4)]);
}

// Gathers the kart's sound players under one child, which the result switches off.
engine::SceneObject* GatherSounds(engine::Scene& scene, Skidpan::Kart& kart) {
  engine::Transform& root = kart.GetTransform();
  std::vector<engine::Transform*> players;
  for (engine::Transform* c : root.Children())
    if (c->Object().GetComponent<engine::SoundPlayer>()) players.push_back(c);
  engine::SceneObject& sounds = scene.CreateObject("KartSounds", &root);
  for (engine::Transform* c : players) c->SetParent(&sounds.GetTransform());
  return &sounds;
}
}  // namespace

RaceKart BuildRaceKart(engine::Scene& scene, const char* name, const RaceKartOptions& o) {
  RaceKart out;
  Skidpan::Kart& kart = BuildDefaultKart(scene, {0, -500, 0}, engine::Quaternion::Identity(), o.presets, name);
  engine::SceneObject& root = kart.Object();
  out.kart = &kart;
  if (o.player) root.tag = "Player";
  // Model, sound, particles and tyre marks only where someone sees and hears them:
  // they draw from the presentation stream, so a headless race is the same race.
  if (o.visuals) {
    if (o.model) DressKart(kart, *o.model);
    else Dress(kart, o.look);
    AttachKartSound(kart);
    AttachKartEffects(kart);
    AttachTyreMarks(kart);
    out.sounds = GatherSounds(scene, kart);
  } else {
    // Nobody sees the wheels turn and steer, nor hears them slide.
    for (auto& w : kart.wheels)
      if (auto* wheel = w.Get()) {
        wheel->visualWheel = nullptr;
        wheel->presented = false;
      }
  }
  auto& laps = root.AddComponent<CarCpmanager>();
  laps.player = o.player;
  laps._type = o.player ? CarCpmanager::type::player : CarCpmanager::type::enemy;
  laps.bike = &kart.visualHolder->Object();
  out.laps = &laps;

  if (o.player) {
    // The wrong-way watch runs on every player's kart; it hands the player's
    // controls to the kart unless a replay or the autopilot drives.
    auto& watch = root.AddComponent<Skidpan::BasicWaypointFollowerPlayer>();
    watch.applyControls = !o.replay && !o.autopilot;
    laps.basic = &watch;
    if (o.replay) {
      auto& replay = root.AddComponent<Skidpan::KartInputReplay>();
      replay.recording = o.replay;
      // After a restart the new kart goes on where the old one stopped.
      if (Skidpan::RunTape* tape = Skidpan::RunTape::Of(scene.GetWorld())) replay.played = tape->ControlsPlayed();
    } else if (o.autopilot)
      root.AddComponent<Skidpan::BasicWaypointFollowerDrift>();
    if (o.record) {
      auto& recorder = root.AddComponent<Skidpan::KartInputRecorder>();  // after the source: sees what it applied
      recorder.kart = &kart;
      recorder.recording = o.record;
    }
  } else {
    root.AddComponent<Skidpan::BasicWaypointFollowerDrift>();
  }
  // Computer karts (and the autopilot) use what they take on their own.
  items::AttachItemCaster(kart, !o.player || o.autopilot);
  root.SetActive(false);
  return out;
}

}  // namespace content
