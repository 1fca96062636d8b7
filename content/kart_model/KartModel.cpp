/*
 * Turns a set of colours and a shape into the kart's low-poly meshes and hangs them on scene
 * objects. BuildKartModel limits the shape's sizes, then has Body, Driver and Wheel each fill a
 * mesh builder; Block makes the tapered bodywork and Strut the bars and limbs. Body relies on
 * those limits having been applied. Body and driver are separate meshes in one frame, so the seat,
 * steering wheel and hands agree only through their matching coordinates. AttachKartModel is a
 * separate second step that only reads the finished model.
 */
#include "content/kart_model/KartModel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The factor may exceed 1 to lighten instead, as the tyre sidewalls do with 1.3. Alpha is kept.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A convex block from its eight corners: bottom face (b0..b3) then top face
// (t0..t3), each going round in the same order.
void Block(MeshBuilder& m, const Vector3 (&c)[8], Color color) {
  Vector3 mid{};
  for (const Vector3& p : c) mid += p;
  mid /= 8;
  // The last argument to Quad is the outward direction, taken from the block's middle to the
  // middle of the face. It lets the side pods use one corner list for both sides, although
  // mirroring reverses the way the corners go round.
  auto face = [&](int a, int b, int d, int e, Color col) {
    Vector3 centre = (c[a] + c[b] + c[d] + c[e]) / 4;
    m.Quad(c[a], c[b], c[d], c[e], col, centre - mid);
  };
  face(0, 1, 2, 3, Darker(color, 0.8f));  // bottom
  face(4, 5, 6, 7, color);                // top
  face(0, 1, 5, 4, color);
  face(1, 2, 6, 5, color);
  face(2, 3, 7, 6, color);
  face(3, 0, 4, 7, color);
}

// A box stretched between two points (limbs, columns).
void Strut(MeshBuilder& m, Vector3 from, Vector3 to, float thickness, Color color) {
  Vector3 d = to - from;
  // The up vector must not run along the strut, or the rotation is undefined. Within about 18
  // degrees of vertical (y over 0.95) forward is used instead: the roll bar's uprights have y of
  // about 0.995 and take that path. The two points must differ, as a zero length has no direction.
  Quaternion rot = Quaternion::LookRotation(d.Normalized(), std::abs(d.Normalized().y) > 0.95f ? Vector3::Forward() : Vector3::Up());
  m.Box((from + to) * 0.5f, {thickness, thickness, d.Magnitude()}, color, rot);
}

// Bodywork heights are written as a fixed bottom plus a multiple of h, so bodyHeight raises the
// tops and leaves the underside, axles and seat in place. The nose top at the cockpit is at y =
// 0.13 for h = 1 and 0.265 for h = 1.5.
void Body(MeshBuilder& m, const KartModelColors& k, const KartModelShape& sh) {
  const float h = sh.bodyHeight;
  const float tip = sh.noseLength;
  const float pod = sh.podWidth;
  // Floor pan and axles.
  m.Box({0, -0.17f, 0}, {0.9f, 0.06f, 2.2f}, k.chassis);
  m.Box({0, 0, 0.9f}, {1.12f, 0.06f, 0.06f}, k.chassis);
  m.Box({0, 0, -0.9f}, {1.22f, 0.07f, 0.07f}, k.chassis);

  // Nose: wide at the cockpit, narrow and low at the front.
  const Vector3 nose[8] = {{-0.42f, -0.14f, 0.5f},     {0.42f, -0.14f, 0.5f},  {0.3f, -0.14f, tip},
                           {-0.3f, -0.14f, tip},       {-0.38f, -0.14f + 0.27f * h, 0.5f},
                           {0.38f, -0.14f + 0.27f * h, 0.5f}, {0.24f, -0.14f + 0.14f * h, tip - 0.05f},
                           {-0.24f, -0.14f + 0.14f * h, tip - 0.05f}};
  Block(m, nose, k.body);
  // The stripe must lie along the sloping top of the nose, so its pitch comes from the same
  // numbers as the corners above. By default the top drops 0.13 over a run of 0.7, about 10.5
  // degrees. The stripe's height uses 0.205, the mean of 0.27 and 0.14, plus 0.01 to lift it
  // clear. The shortest nose, 1.0, still leaves a run of 0.45.
  const float noseRun = tip - 0.05f - 0.5f;
  const float noseDrop = 0.13f * h;
  const Quaternion noseSlope = Quaternion::Euler(std::atan2(noseDrop, noseRun) * 180.0f / engine::kPi, 0, 0);
  m.Box({0, -0.14f + 0.205f * h + 0.01f, 0.5f + noseRun * 0.5f}, {0.1f, 0.02f, noseRun * 0.95f}, k.accent, noseSlope);
  // Number plate on the front.
  m.Box({0, -0.04f, tip + 0.015f}, {0.36f, 0.18f, 0.03f}, k.accent);
  // The white panel reaches 5 mm further forward than the plate behind it, so the two faces do not
  // share a plane and flicker.
  m.Box({0, -0.04f, tip + 0.03f}, {0.28f, 0.12f, 0.01f}, Color::Hex(0xffffff));
  if (sh.frontWing) {
    m.Box({0, -0.12f, tip - 0.08f}, {1.16f, 0.04f, 0.26f}, k.accent);
    for (float s : {-1.0f, 1.0f}) m.Box({0.59f * s, -0.06f, tip - 0.08f}, {0.03f, 0.16f, 0.3f}, k.body);
  }

  // Side pods between the wheels, with a stripe.
  for (float s : {-1.0f, 1.0f}) {
    // The top falls towards the outside, from 0.10 to 0.03 at the default height. The pods end at
    // z = -0.5 and 0.45, inside the gap from -0.6 to 0.6 that the wheels leave, so podWidth can
    // grow without touching them.
    const float top = -0.14f + 0.24f * h, outerTop = -0.14f + 0.17f * h;
    const Vector3 podC[8] = {{0.3f * s, -0.14f, -0.5f}, {pod * s, -0.14f, -0.5f},   {pod * s, -0.14f, 0.45f},
                             {0.3f * s, -0.14f, 0.45f}, {0.3f * s, top, -0.45f},    {pod * s, outerTop, -0.45f},
                             {pod * s, outerTop, 0.4f}, {0.3f * s, top, 0.4f}};
    Block(m, podC, k.body);
    m.Box({(pod + 0.005f) * s, -0.14f + 0.1f * h, -0.03f}, {0.02f, 0.06f, 0.82f}, k.accent);
  }

  // Seat: base and a back rest leaning back.
  m.Box({0, -0.06f, -0.3f}, {0.42f, 0.1f, 0.42f}, k.seat);
  m.Box({0, 0.2f, -0.53f}, {0.44f, 0.46f, 0.08f}, k.seat, Quaternion::Euler(-15, 0, 0));

  // Engine and exhausts on the right behind the seat.
  m.Box({0.3f, 0.02f, -0.78f}, {0.3f, 0.28f, 0.3f}, Color::Hex(0x8a8f99));
  m.Box({0.3f, 0.19f, -0.78f}, {0.22f, 0.06f, 0.22f}, Color::Hex(0x5b6069));
  // The count is limited here because BuildKartModel passes it on as given. The first pipe is at x
  // = 0.44, the second at 0.14.
  for (int i = 0; i < std::clamp(sh.exhausts, 0, 2); ++i)
    m.Cylinder({0.44f - 0.3f * static_cast<float>(i), 0.05f, -0.98f}, 0.05f, 0.28f, 6, Color::Hex(0xb0b4ba),
               Color::Hex(0x303236));

  // Rear fairing between the rear wheels (what a chase camera sees most), then the bumpers.
  const float rearTop = -0.16f + 0.24f * h, rearEdge = -0.16f + 0.18f * h;
  const Vector3 rear[8] = {{-0.5f, -0.16f, -1.05f}, {0.5f, -0.16f, -1.05f}, {0.56f, -0.16f, -1.32f},
                           {-0.56f, -0.16f, -1.32f}, {-0.46f, rearTop, -1.08f}, {0.46f, rearTop, -1.08f},
                           {0.52f, rearEdge, -1.3f},  {-0.52f, rearEdge, -1.3f}};
  Block(m, rear, k.body);
  m.Box({0, -0.16f + 0.16f * h, -1.325f}, {0.7f, 0.05f, 0.02f}, k.accent);
  m.Box({0, -0.16f, -1.36f}, {1.2f, 0.08f, 0.08f}, k.chassis);
  m.Box({0, -0.1f, tip + 0.08f}, {0.9f, 0.08f, 0.08f}, k.chassis);
  if (sh.rearWing) {
    // The feet follow the fairing's top while the wing stays at y = 0.52, so taller bodywork
    // shortens the struts: they start at y = 0.06 for h = 1 and at 0.18 for h = 1.5.
    for (float s : {-1.0f, 1.0f}) Strut(m, {0.3f * s, rearTop - 0.02f, -1.15f}, {0.3f * s, 0.5f, -1.22f}, 0.04f, k.chassis);
    m.Box({0, 0.52f, -1.24f}, {1.1f, 0.04f, 0.3f}, k.accent, Quaternion::Euler(-8, 0, 0));
    for (float s : {-1.0f, 1.0f}) m.Box({0.56f * s, 0.47f, -1.24f}, {0.03f, 0.16f, 0.34f}, k.body);
  }
  if (sh.rollBar) {
    const Vector3 a{-0.22f, 0.05f, -0.62f}, b{-0.18f, 0.62f, -0.66f}, c{0.18f, 0.62f, -0.66f}, d{0.22f, 0.05f, -0.62f};
    Strut(m, a, b, 0.05f, k.rim);
    Strut(m, b, c, 0.05f, k.rim);
    Strut(m, c, d, 0.05f, k.rim);
  }

  // Steering column and an eight-sided wheel facing the driver.
  const Vector3 wheelCentre{0, 0.27f, 0.26f};
  Strut(m, {0, 0.05f, 0.62f}, wheelCentre, 0.04f, k.chassis);
  const Quaternion tilt = Quaternion::Euler(-30, 0, 0);
  // Eight straight struts join points on a circle of radius 0.14, tilted as a whole about the
  // wheel's centre. Segment 2 covers 90 to 135 degrees, just left of the top, and takes the accent
  // colour as a marker.
  for (int i = 0; i < 8; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / 8, a1 = 2 * engine::kPi * static_cast<float>(i + 1) / 8;
    Vector3 p0 = wheelCentre + tilt * Vector3{std::cos(a0) * 0.14f, std::sin(a0) * 0.14f, 0};
    Vector3 p1 = wheelCentre + tilt * Vector3{std::cos(a1) * 0.14f, std::sin(a1) * 0.14f, 0};
    Strut(m, p0, p1, 0.03f, i == 2 ? k.accent : k.seat);
  }
}

// Takes no shape, because the seat and steering wheel stay put for all of them.
void Driver(MeshBuilder& m, const KartModelColors& k) {
  const Color glove = Color::Hex(0x151515);
  // Torso leaning back into the seat, neck, helmet with visor and stripe.
  m.Box({0, 0.22f, -0.36f}, {0.38f, 0.42f, 0.24f}, k.suit, Quaternion::Euler(-12, 0, 0));
  m.Box({0, 0.46f, -0.4f}, {0.12f, 0.08f, 0.12f}, k.suit);
  m.Rock({0, 0.63f, -0.38f}, {0.17f, 0.17f, 0.19f}, 1, k.helmet);
  // The helmet's front is nominally at z = -0.19 and the visor reaches -0.17, so it stands about 2
  // cm proud. The stripe is half sunk into the crown at y = 0.8 in the same way.
  m.Box({0, 0.65f, -0.2f}, {0.26f, 0.08f, 0.06f}, k.visor);
  m.Box({0, 0.8f, -0.39f}, {0.06f, 0.025f, 0.3f}, k.accent);
  // Arms from the shoulders to the steering wheel, gloves on it.
  for (float s : {-1.0f, 1.0f}) {
    // The hand points are set by eye of the steering wheel in Body, centre (0, 0.27, 0.26) and
    // radius 0.14; if that moves, these must move too.
    Vector3 shoulder{0.2f * s, 0.36f, -0.34f}, elbow{0.22f * s, 0.22f, -0.08f}, hand{0.12f * s, 0.28f, 0.22f};
    Strut(m, shoulder, elbow, 0.09f, k.suit);
    Strut(m, elbow, hand, 0.08f, k.suit);
    m.Box(hand, {0.07f, 0.07f, 0.07f}, glove);
    // Legs run forward into the nose.
    Strut(m, {0.1f * s, -0.02f, -0.22f}, {0.13f * s, 0.0f, 0.72f}, 0.11f, k.suit);
  }
}

// A wheel with its axle along z: tread, sidewalls and a rim whose segments
// alternate in shade, so a spinning wheel is seen to spin.
engine::MeshRef Wheel(float radius, float width, const KartModelColors& k) {
  MeshBuilder m;
  // Keep this a multiple of 4. The rim changes shade every two segments, giving three light and
  // three dark bands of 60 degrees, and another count would let two bands of one shade meet where
  // the circle closes.
  const int segments = 12;
  const float rimR = radius * 0.62f, hubR = radius * 0.22f;
  // The rim lies 2 cm inside the tyre's side, so the sidewall slopes inwards to it. Half the width
  // must stay above this inset; the narrowest tyre, 0.16, leaves 0.06.
  const float hw = width * 0.5f, rimInset = 0.02f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / segments;
    float a1 = 2 * engine::kPi * static_cast<float>(i + 1) / segments;
    Vector3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    Vector3 out = (d0 + d1) * 0.5f;
    // Tread.
    m.Quad(d0 * radius + Vector3{0, 0, -hw}, d1 * radius + Vector3{0, 0, -hw}, d1 * radius + Vector3{0, 0, hw},
           d0 * radius + Vector3{0, 0, hw}, i % 2 ? k.tyre : Darker(k.tyre, 0.85f), out);
    // Both sides use the same corner order; the face vector tells the builder which way is out.
    for (float side : {-1.0f, 1.0f}) {
      Vector3 face{0, 0, side};
      float z = hw * side, zr = (hw - rimInset) * side;
      // Sidewall.
      m.Quad(d0 * radius + Vector3{0, 0, z}, d1 * radius + Vector3{0, 0, z}, d1 * rimR + Vector3{0, 0, zr},
             d0 * rimR + Vector3{0, 0, zr}, Darker(k.tyre, 1.3f), face);
      // Rim, alternating shades, and the hub.
      Color rim = (i / 2) % 2 ? k.rim : Darker(k.rim, 0.7f);
      m.Quad(d0 * rimR + Vector3{0, 0, zr}, d1 * rimR + Vector3{0, 0, zr}, d1 * hubR + Vector3{0, 0, zr},
             d0 * hubR + Vector3{0, 0, zr}, rim, face);
      // The hub is a shallow cone whose tip stands 1 cm out from the rim, still 1 cm inside the
      // tyre's side.
      m.Triangle(Vector3{0, 0, zr + 0.01f * side}, d0 * hubR + Vector3{0, 0, zr}, d1 * hubR + Vector3{0, 0, zr},
                 k.accent, face);
    }
  }
  return m.Build();
}

}  // namespace

KartModel BuildKartModel(const KartModelColors& colors, const KartModelShape& shape) {
  KartModel model;
  // The limited widths are stored in the model, so its fields match the meshes built from them
  // below.
  model.frontWidth = std::clamp(shape.frontTyreWidth, 0.16f, 0.32f);
  model.rearWidth = std::clamp(shape.rearTyreWidth, 0.2f, 0.4f);
  KartModelShape sh = shape;
  // Sizes out of range are pulled to the nearest limit without an error: a noseLength of 2 becomes
  // 1.45. The caller's shape is left unchanged.
  sh.noseLength = std::clamp(sh.noseLength, 1.0f, 1.45f);
  sh.bodyHeight = std::clamp(sh.bodyHeight, 0.7f, 1.5f);
  sh.podWidth = std::clamp(sh.podWidth, 0.4f, 0.62f);
  MeshBuilder body;
  Body(body, colors, sh);
  model.body = body.Build();
  MeshBuilder driver;
  Driver(driver, colors);
  model.driver = driver.Build();
  engine::MeshRef front = Wheel(model.frontRadius, model.frontWidth, colors);
  engine::MeshRef rear = Wheel(model.rearRadius, model.rearWidth, colors);
  // Left and right share one mesh, which works because a wheel is the same on both sides. Changing
  // the mesh of one wheel would change its partner too.
  model.wheels = {front, front, rear, rear};
  // Body draws its axles at z = 0.9 and -0.9 to match these hubs, so the two must be changed
  // together.
  model.wheelPositions = {Vector3{-0.65f, 0, 0.9f}, Vector3{0.65f, 0, 0.9f}, Vector3{-0.65f, 0, -0.9f},
                          Vector3{0.65f, 0, -0.9f}};
  return model;
}

void AttachKartModel(engine::Scene& scene, engine::Transform& bodyHolder,
                     const std::array<engine::Transform*, 4>& wheelModels, const KartModel& model,
                     engine::MaterialRef material, float originAboveGround) {
  if (!material) material = engine::MakeMaterial();
  // The model's origin is at axle height, one wheel radius over the road, while the holder's is
  // originAboveGround over it. For the default kart that is 0.3 - 0.72 = -0.42. The wheels get no
  // such offset, as their own transforms already place them.
  const Vector3 lower{0, model.rearRadius - originAboveGround, 0};
  // Each call creates new objects and renderers, so a second call on the same kart would draw it
  // twice.
  engine::SceneObject& body = scene.CreateObject("Body", &bodyHolder);
  body.GetTransform().SetLocalPosition(lower);
  body.AddComponent<engine::MeshRenderer>(model.body, material);
  engine::SceneObject& driver = scene.CreateObject("Driver", &bodyHolder);
  driver.GetTransform().SetLocalPosition(lower);
  driver.AddComponent<engine::MeshRenderer>(model.driver, material);
  for (size_t i = 0; i < wheelModels.size(); ++i)
    if (wheelModels[i]) wheelModels[i]->Object().AddComponent<engine::MeshRenderer>(model.wheels[i], material);
}

}  // namespace content
