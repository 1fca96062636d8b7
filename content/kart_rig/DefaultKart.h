#pragma once
// The game's default kart as a scene object tree: the body with its rigid body
// and collider, the rotator, the visual holder with a body model, four wheels,
// the kart bump and, when presets are given, a preset control that loads them
// before the kart is created.
#include "content/kart_model/KartModel.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "kart/Kart.h"
#include "kart/KartPresetControl.h"

namespace content {

// The physics layer karts live on; ground rays (layer 0) do not see it.
constexpr int kKartLayer = 8;

// Builds a kart at pos facing rot. Creation steps run at the scene's next flush.
// The bare kart draws nothing; DressKart puts the kart model on it.
Skidpan::Kart& BuildDefaultKart(engine::Scene& scene, engine::Vector3 pos, engine::Quaternion rot,
                            const Skidpan::KartPresetSet* presets = nullptr, const char* name = "Kart");

// Puts the kart model's body, driver and wheels on a kart built by BuildDefaultKart,
// the wheels posed at rest (PoseWheelsAtRest) so the very first picture shows them in place.
void DressKart(Skidpan::Kart& kart);
// The same with a model of the caller's (a garage car's or a computer kart's look).
void DressKart(Skidpan::Kart& kart, const KartModel& model);
// Poses each wheel's model as the wheel's frame step would on a kart standing
// on flat road with its origin `originAboveGround` metres up. The frame step
// takes over from the first frame the kart's components run in.
void PoseWheelsAtRest(Skidpan::Kart& kart, float originAboveGround = 0.72f);

}  // namespace content
