/*
 * Builds the showcase scene and registers it in the scene catalog. The catalog entry's setup
 * parses the look option, then adds and loads a scene whose builder places the shapes, trees,
 * smoke, ribbon and two cameras. Objects are tied together by shared handles: one matte material
 * serves the solid shapes, the ribbon's mesh is held by its renderer and its animator, and the map
 * camera's target is also the corner picture. The projection and placement helpers work from the
 * same constants as the scene, so callers can predict where things land on screen.
 */
#include "content/render_demo/RenderDemo.h"

#include <cmath>

#include "content/render_demo/DemoParts.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace content {

using namespace engine;

namespace render_demo {

namespace {

// The palette: bright, saturated, readable on a small screen.
constexpr Color kGrassA = Color::Hex(0x74c25a);
constexpr Color kGrassB = Color::Hex(0x68b551);
constexpr Color kRoad = Color::Hex(0x5a5f6b);
constexpr Color kKerbRed = Color::Hex(0xe8413c);
constexpr Color kKerbWhite = Color::Hex(0xf4f4f0);
constexpr Color kTrunk = Color::Hex(0x8a5a3c);
constexpr Color kLeavesA = Color::Hex(0x2f9e55);
constexpr Color kLeavesB = Color::Hex(0x3cb371);

// Returns the new object so that callers can add components or scale it afterwards.
SceneObject& Place(Scene& scene, const char* name, MeshRef mesh, MaterialRef mat, Vector3 pos,
                   Quaternion rot = Quaternion::Identity(), bool shadows = true) {
  SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPose(pos, rot);
  auto& r = o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  r.castShadows = shadows ? ShadowCasting::On : ShadowCasting::Off;
  return o;
}

MeshRef Ground() {
  MeshBuilder b;
  // The parity of i + j flips with each step in either direction, which gives a chessboard.
  b.Grid({440, 440}, 110, [](int i, int j) { return ((i + j) & 1) ? kGrassA : kGrassB; });
  return b.Build();
}

MeshRef Road() {
  MeshBuilder b;
  // The surface lies a centimetre above y = 0 so that it doesn't share a plane with the grass.
  // Kerb blocks are 2 m long, so the 100 m from z0 to z1 takes 50 per side. They are centred 0.3 m
  // outside the edge and 0.6 m wide, so their inner faces meet the road at 2.6 m.
  const float half = 2.6f, z0 = -30, z1 = 70;
  b.Quad({-half, 0.01f, z0}, {half, 0.01f, z0}, {half, 0.01f, z1}, {-half, 0.01f, z1}, kRoad, Vector3::Up());
  // Kerbs: alternating red and white blocks on both edges.
  for (int k = 0; float(k) * 2 + z0 < z1; ++k) {
    float z = z0 + float(k) * 2;
    Color c = (k & 1) ? kKerbWhite : kKerbRed;
    for (float side : {-1.0f, 1.0f}) b.Box({side * (half + 0.3f), 0.06f, z + 1}, {0.6f, 0.12f, 2}, c);
  }
  return b.Build();
}

MeshRef Tree() {
  MeshBuilder b;
  // The parts overlap in height: the trunk reaches 1.4 m but the lower cone starts at 1.1 m, and
  // the upper cone starts inside the lower one, so no gaps show.
  b.Cylinder({0, 0, 0}, 0.25f, 1.4f, 6, kTrunk, kTrunk);
  b.Cone({0, 1.1f, 0}, 1.5f, 2.2f, 7, kLeavesA);
  b.Cone({0, 2.3f, 0}, 1.1f, 1.9f, 7, kLeavesB);
  return b.Build();
}

}  // namespace

// Follows the sun's ray from the pillar's mid-height, 3 m up, down to the ground. With d = (0.8,
// -0.6, 0), t is 3 / 0.6 = 5 and the point is (-1, 0, 6).
Vector3 PillarShadowPoint(const Environment& env) {
  Vector3 d = env.sunDirection.Normalized();
  Vector3 mid = kPillarBase + Vector3(0, kPillarSize.y * 0.5f, 0);
  // The floor of 0.05 keeps t at 60 or less when the sun is near or below the horizon. The ray may
  // then stop short of the ground, so the result's y is set to 0 outright.
  float t = mid.y / std::max(0.05f, -d.y);
  Vector3 p = mid + d * t;
  return {p.x, 0, p.z};
}

Vector2 ProjectToScreen(Vector3 world, Vector2 screen) {
  Quaternion rot = Quaternion::LookRotation(kCameraTarget - kCameraPosition, Vector3::Up());
  // The field of view and the 0.3 and 400 clip distances must match the main camera set up in
  // Build, or the pixels won't agree with the picture.
  Matrix4 vp = Matrix4::Perspective(kCameraFov, screen.x / screen.y, 0.3f, 400.0f) *
               Matrix4::View(kCameraPosition, rot);
  Vector3 ndc = vp.MultiplyPoint(world);
  // Maps -1..1 to pixels and flips y, as the pixel origin is at the top. The camera target lands
  // in the middle, (640, 360) on a 1280 by 720 screen.
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
}

Rect MinimapRect(Vector2 screen) {
  // The picture shrinks on small screens: 400 by 800 gives min(240, 160) = 160 pixels, with its
  // left edge at 400 - 16 - 160 = 224.
  float side = std::min(kMinimapSide, std::min(screen.x, screen.y) * 0.4f);
  return {screen.x - kMinimapMargin - side, kMinimapMargin, side, side};
}

void Build(Scene& scene, EnvironmentLook look) {
  World& world = scene.GetWorld();
  Environment env = Environment::Look(look);
  // Without a renderer the environment is skipped and the objects are still built.
  if (auto* r = world.GetSystem<Renderer>()) r->SetEnvironment(env);

  auto matte = MakeMaterial();  // vertex colours, lit
  Place(scene, "Ground", Ground(), matte, {}, Quaternion::Identity(), false);
  Place(scene, "Road", Road(), matte, {}, Quaternion::Identity(), false);

  // The shapes, each in its own colour.
  Place(scene, "Pillar", shapes::Box(kPillarSize, Color::Hex(0xff8c2a)), matte,
        kPillarBase + Vector3(0, kPillarSize.y * 0.5f, 0));
  // Boxes are set at half their height, here y = 1 for a 2 m crate, while the cylinders and cones
  // stand at y = 0.
  Place(scene, "Crate", shapes::Box({2, 2, 2}, Color::Hex(0xe84a5f)), matte, {4.5f, 1, 11},
        Quaternion::Euler(0, 25, 0));
  Place(scene, "Drum", shapes::Cylinder(1.0f, 2.4f, 10, Color::Hex(0x3a86ff)), matte, {8.5f, 0, 7});
  Place(scene, "Cone", shapes::Cone(1.1f, 2.6f, 8, Color::Hex(0xffd23f)), matte, {-3.8f, 0, 15});
  {
    MeshBuilder b;
    b.Rock({}, {1.6f, 1.1f, 1.4f}, 1, Color::Hex(0x9b6ef3), 0.12f, 7);
    Place(scene, "Rock", b.Build(), matte, {7, 0.7f, 16});
  }
  SceneObject& spin = Place(scene, "Spinner", shapes::Box({1.4f, 1.4f, 1.4f}, Color::Hex(0x2ec4b6)), matte,
                            {-9, 2.2f, 11}, Quaternion::Euler(35, 0, 35));
  spin.AddComponent<Spinner>().degreesPerSecond = 60;
  Place(scene, "Plinth", shapes::Cylinder(0.9f, 1.2f, 8, Color::Hex(0xdedbd2)), matte, {-9, 0, 11});

  // Trees all share one mesh and one material: one instanced draw.
  MeshRef tree = Tree();
  // The fixed seed gives the same wood on each run. The draws share one sequence, so adding,
  // removing or reordering one changes the trees that follow.
  Random rnd(11);
  for (int i = 0; i < 36; ++i) {
    float a = float(i) / 36.0f * 2 * kPi;
    float r = rnd.Range(22.0f, 38.0f);
    // The ring is centred on z = 12 with a tree every 10 degrees. At 270 degrees even the smallest
    // radius gives z = -10, so that tree is always dropped.
    Vector3 p{std::cos(a) * r, 0, 12 + std::sin(a) * r};
    if (p.z < -8) continue;  // keep the view towards the camera open
    auto& t = Place(scene, "Tree", tree, matte, p, Quaternion::Euler(0, rnd.Range(0.0f, 360.0f), 0));
    float s = rnd.Range(0.8f, 1.4f);
    t.GetTransform().SetLocalScale({s, s, s});
  }

  // A smoke stack and its smoke.
  Place(scene, "Stack", shapes::Cylinder(0.45f, 1.6f, 8, Color::Hex(0x4a4e5a)), matte, {-4, 0, 1});
  {
    SceneObject& smoke = scene.CreateObject("Smoke");
    // Turns the emitter's forward axis to point up, just above the 1.6 m stack. The up hint has to
    // be another axis, since it can't be parallel to the look direction.
    smoke.GetTransform().SetPose({-4, 1.65f, 1}, Quaternion::LookRotation(Vector3::Up(), Vector3::Forward()));
    EmitterSettings s;
    s.rateOverTime = 16;
    s.lifetimeMin = 2.2f;
    s.lifetimeMax = 3.2f;
    s.speedMin = 0.8f;
    s.speedMax = 1.4f;
    s.sizeMin = 0.5f;
    s.sizeMax = 0.8f;
    s.sizeOverLifeStart = 0.7f;
    s.sizeOverLifeEnd = 3.8f;
    s.startColorA = Color::Hex(0xf2f2f2, 0.85f);
    s.startColorB = Color::Hex(0xc8ccd2, 0.85f);
    // Puffs fade in over the first tenth of their life and are fully transparent at the end, so
    // they don't pop in or out.
    s.colorOverLife = {{0, Color(1, 1, 1, 0)}, {0.1f, Color(1, 1, 1, 1)}, {1, Color(0.85f, 0.87f, 0.9f, 0)}};
    s.gravity = {0.35f, 0.25f, 0.15f};  // warm air rises and drifts with the wind
    s.drag = 0.4f;
    s.spinMin = -30;
    s.spinMax = 30;
    s.coneAngle = 12;
    s.radius = 0.25f;
    // At 16 a second and at most 3.2 s each, about 51 are alive at once, so the cap leaves room.
    s.maxParticles = 80;
    smoke.AddComponent<ParticleEmitter>(s);
  }

  // A skid ribbon on the road, rebuilt each frame.
  {
    // The ribbon needs its own material, because setting transparent on the shared matte one would
    // change the other shapes too.
    auto ribbonMat = MakeMaterial();
    ribbonMat->transparent = true;
    SceneObject& o = scene.CreateObject("Skid ribbon");
    o.GetTransform().SetPosition({0, 0, -4});
    auto mesh = std::make_shared<Mesh>(true);
    auto& r = o.AddComponent<MeshRenderer>(mesh, ribbonMat);
    r.castShadows = ShadowCasting::Off;
    // The renderer draws the same mesh that this component refills.
    o.AddComponent<SkidRibbon>().mesh = mesh;
  }

  // The main camera.
  {
    SceneObject& o = scene.CreateObject("Main camera");
    o.GetTransform().SetPose(kCameraPosition,
                             Quaternion::LookRotation(kCameraTarget - kCameraPosition, Vector3::Up()));
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = kCameraFov;
    cam.nearClip = 0.3f;
    cam.farClip = 400;
  }
  // The second camera: straight down, into a picture shown in the corner.
  {
    // A square target suits the square corner rectangle, so the map isn't stretched.
    auto picture = CreateRenderTexture(256, 256);
    SceneObject& o = scene.CreateObject("Map camera");
    // With Forward as the up hint, +z points up in the picture. From y = 60 the clip range of 1 to
    // 120 covers heights from 59 down to -60.
    o.GetTransform().SetPose({0, 60, 8}, Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()));
    auto& cam = o.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 24;
    cam.nearClip = 1;
    cam.farClip = 120;
    cam.target = picture;
    cam.depth = -1;  // before the main camera, so the corner shows this frame's picture
    cam.drawSky = false;
    cam.clearColor = kGrassB;
    cam.drawParticles = false;
    cam.fog = false;
    o.AddComponent<CornerPicture>().picture = picture;
  }
}

}  // namespace render_demo

void AddRenderDemoScene(SceneCatalog& catalog) {
  SceneEntry e;
  e.name = "render-demo";
  e.help = "drawing showcase: shapes, shadows, smoke, a skid ribbon and a corner map";
  e.options = {{"look", "NAME", "render-demo: environment look (noon, sunset, night, mist)"}};
  e.setup = [](App& app, std::string& error) {
    EnvironmentLook look = EnvironmentLook::Noon;
    std::string name = app.Options().Get("look", "noon");
    // An unknown name stops setup before any scene is added, with the accepted names in the
    // message.
    if (!ParseEnvironmentLook(name, look)) {
      error = "--look " + name + ": unknown look; use noon, sunset, night or mist";
      return false;
    }
    // The look is captured by value, so the builder doesn't depend on this function's locals. The
    // scene is added before it is loaded by name.
    app.GetWorld().AddScene("render-demo", [look](Scene& scene) { render_demo::Build(scene, look); });
    app.GetWorld().LoadScene("render-demo");
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
