#pragma once
// content/kart_model: the game's kart as low-poly meshes with vertex colours:
// the body (chassis, bodywork, seat, steering wheel, engine, bumpers), the
// driver with a helmet, and four wheels as separate meshes so each can spin.
//
// Frame of the body and driver: x right, y up, z forward, origin at the centre
// of the wheelbase at axle height; the ground is at y = -wheelRadius.
// Frame of a wheel: centred on its hub with the axle along local z, which is
// how a kart wheel's visual model is posed (forward = axle).
//
// Depends on engine/render (meshes, colours, the flat-shaded mesh builder).
// Makes no scene objects and knows no physics.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

struct KartModelColors {
  engine::Color body = engine::Color::Hex(0xe8322b);     // bodywork
  engine::Color accent = engine::Color::Hex(0xffd23f);   // stripes, number plate border
  engine::Color chassis = engine::Color::Hex(0x2b2d33);  // frame, bumpers, floor
  engine::Color seat = engine::Color::Hex(0x1d1f24);
  engine::Color suit = engine::Color::Hex(0x2f6fd6);     // driver
  engine::Color helmet = engine::Color::Hex(0xf7f7f2);
  engine::Color visor = engine::Color::Hex(0x20314f);
  engine::Color tyre = engine::Color::Hex(0x1b1b1d);
  engine::Color rim = engine::Color::Hex(0xc9ccd2);
};

// The bodywork's proportions and add-ons; the defaults are the default kart.
// Wheel hubs, radii and the seat stay where they are, so every shape fits the
// kart's physics.
struct KartModelShape {
  float noseLength = 1.25f;  // z of the nose tip, 1.0 (stubby) .. 1.45 (long)
  float bodyHeight = 1.0f;   // scales the bodywork's height, 0.7 .. 1.5
  float podWidth = 0.52f;    // outer x of the side pods, 0.4 .. 0.62
  bool frontWing = false;    // a wing across the nose
  bool rearWing = false;     // a wing on struts over the rear fairing
  bool rollBar = false;      // a hoop behind the driver's head
  int exhausts = 1;          // 0 .. 2 pipes behind the engine
  float rearTyreWidth = 0.28f;   // metres, 0.2 .. 0.4
  float frontTyreWidth = 0.22f;  // metres, 0.16 .. 0.32
};

struct KartModel {
  enum Wheel { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

  engine::MeshRef body;
  engine::MeshRef driver;
  std::array<engine::MeshRef, 4> wheels;          // FrontLeft, FrontRight, RearLeft, RearRight
  std::array<engine::Vector3, 4> wheelPositions;  // hub centres in the body frame
  float frontRadius = 0.3f, rearRadius = 0.3f;   // metres
  float frontWidth = 0.22f, rearWidth = 0.28f;   // metres
};

// Wheel hubs at (+-0.65, 0, +-0.9), radius 0.3: the default kart's wheel layout.
KartModel BuildKartModel(const KartModelColors& colors = {}, const KartModelShape& shape = {});

// Draws the model on a kart's objects: a "Body" and a "Driver" renderer under
// `bodyHolder` (the kart's visual body, which leans and steers), lowered so the
// body sits on the wheels of a kart whose origin rests `originAboveGround`
// metres over the road (0.72 for the default kart), and each wheel mesh on
// wheelModels[i] (the wheel's posed model, FrontLeft, FrontRight, RearLeft,
// RearRight; null entries are skipped). A null material gives a lit
// vertex-colour one.
void AttachKartModel(engine::Scene& scene, engine::Transform& bodyHolder,
                     const std::array<engine::Transform*, 4>& wheelModels, const KartModel& model,
                     engine::MaterialRef material = nullptr, float originAboveGround = 0.72f);

}  // namespace content
