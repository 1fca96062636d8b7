// The 3D stage behind the menus: a camera, a floor, a stand beside the main
// menu where the first car turns, and the garage's turntable with every car
// (only the current one shown).
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/track_scene/PropMeshes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/CarInfo.h"

namespace content::menu {

namespace {

// One car's display: its model resting on the stand, wheels in place.
engine::SceneObject& CarDisplay(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                const KartModel& model, engine::MaterialRef material) {
  // The root keeps its origin at the stand's surface for placing and switching the car, while the
  // holder below it carries the lift and the model.
  engine::SceneObject& root = scene.CreateObject(name, &parent);
  engine::SceneObject& holder = scene.CreateObject(name + " Body", &root.GetTransform());
  // Lifting the body by the rear wheels' radius puts its origin at rear axle height, so wheels of
  // that radius touch the root's y = 0.
  holder.GetTransform().SetLocalPosition({0, model.rearRadius, 0});
  std::array<engine::Transform*, 4> wheels{};
  for (size_t i = 0; i < 4; ++i) {
    engine::SceneObject& w = scene.CreateObject(name + " Wheel" + std::to_string(i), &holder.GetTransform());
    w.GetTransform().SetLocalPosition(model.wheelPositions[i]);
    // A wheel's model has its axle along its forward.
    w.GetTransform().SetLocalRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    wheels[i] = &w.GetTransform();
  }
  // The wheel transforms must exist and be posed by now, since the model is attached to the holder
  // and to these four together.
  AttachKartModel(scene, holder.GetTransform(), wheels, model, material, model.rearRadius);
  return root;
}

// The position given is that of the surface a car rests on: disc and rim hang below it as
// children, so moving the stand moves both. The rim is 0.12 wider in radius and set 0.08 lower
// than the disc, which leaves it showing as a coloured ring around the edge.
engine::SceneObject& Stand(engine::Scene& scene, const std::string& name, engine::Vector3 at, float radius,
                           engine::MaterialRef material) {
  engine::SceneObject& stand = scene.CreateObject(name);
  stand.GetTransform().SetPosition(at);
  engine::SceneObject& disc = scene.CreateObject(name + " Disc", &stand.GetTransform());
  disc.GetTransform().SetLocalPosition({0, -0.12f, 0});
  disc.AddComponent<engine::MeshRenderer>(
      engine::shapes::Cylinder(radius, 0.12f, 48, engine::Color::Hex(0x3a4058)), material);
  engine::SceneObject& rim = scene.CreateObject(name + " Rim", &stand.GetTransform());
  rim.GetTransform().SetLocalPosition({0, -0.2f, 0});
  rim.AddComponent<engine::MeshRenderer>(
      engine::shapes::Cylinder(radius + 0.12f, 0.1f, 48, engine::Color::Hex(0xff8c2a)), material);
  return stand;
}

}  // namespace

// Builds the stage in order: light, camera, floor and scenery first, which need no car data, then
// the two stands, which do. The stands are handed back through b for the menus to switch.
void BuildShowroom(MenuBuild& b) {
  engine::Scene& scene = *b.scene;
  engine::World& world = scene.GetWorld();
  if (auto* r = world.GetSystem<engine::Renderer>()) r->SetEnvironment(engine::Environment::Look(engine::EnvironmentLook::Sunset));
  // One material serves the floor, scenery, stands and cars; their colours come with the meshes,
  // so a change to it shows on all of them.
  auto material = engine::MakeMaterial();

  engine::SceneObject& cam = scene.CreateObject("MenuCamera");
  // The camera sits 7.2 back and 0.85 above the point it looks at, a downward tilt of about 7
  // degrees.
  engine::Vector3 eye{0, 2.1f, -7.2f}, look{0, 1.25f, 0};
  cam.GetTransform().SetPose(eye, engine::Quaternion::LookRotation(look - eye));
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = 36;
  // The same angle goes to the camera and to FitView as its 16:9 value, so change both together.
  cam.AddComponent<FitView>().fieldOfView16x9 = 36;
  camera.nearClip = 0.1f;
  camera.farClip = 300;
  cam.AddComponent<engine::AudioListener>();

  engine::SceneObject& floor = scene.CreateObject("MenuFloor");
  floor.GetTransform().SetPosition({0, -0.3f, 10});
  floor.AddComponent<engine::MeshRenderer>(engine::shapes::Box({80, 0.2f, 60}, engine::Color::Hex(0x5d8a4a)), material);

  // A paddock behind the stands: trees on the horizon, tyre stacks and cones nearby.
  track::PropMeshes props;
  // Each row is a prop's kind, its place, an even scale and a turn about the vertical in degrees.
  // All stand at y = -0.2, below the stands' surface at 0.
  const struct {
    const char* kind;
    engine::Vector3 at;
    float scale, turn;
  } scenery[] = {{"pine", {-16, -0.2f, 38}, 1.0f, 0},  {"tree", {-7, -0.2f, 46}, 1.1f, 40}, {"pine", {4, -0.2f, 50}, 1.2f, 0},
                 {"pine", {14, -0.2f, 40}, 0.9f, 10},  {"tree", {24, -0.2f, 48}, 1.2f, 80}, {"pine", {-28, -0.2f, 50}, 1.2f, 0},
                 {"tree", {34, -0.2f, 56}, 1.3f, 0},   {"pine", {-40, -0.2f, 58}, 1.3f, 0},
                 {"tyres", {-4.6f, -0.2f, 5.5f}, 0.8f, 20}, {"tyres", {5.2f, -0.2f, 6.5f}, 0.8f, 10},
                 {"cone", {3.6f, -0.2f, 3.4f}, 0.8f, 0}, {"cone", {-3.4f, -0.2f, 3.0f}, 0.8f, 0}};
  for (auto& p : scenery) {
    // Names repeat for props of one kind, so a search by name can't tell two pines apart.
    engine::SceneObject& o = scene.CreateObject(std::string("Scenery ") + p.kind);
    o.GetTransform().SetPose(p.at, engine::Quaternion::Euler(0, p.turn, 0));
    o.GetTransform().SetLocalScale({p.scale, p.scale, p.scale});
    o.AddComponent<engine::MeshRenderer>(props.Prop(p.kind), material);
  }

  // Without cars the stage is scenery only, and b.showroom and b.menuStand are left as they were,
  // so code using them has to allow for that.
  if (b.data.cars.empty()) return;

  // Beside the main menu: the first car on a stand to the right of the buttons.
  engine::SceneObject& menuStand = Stand(scene, "MenuStand", {1.55f, 0, 0.6f}, 1.35f, material);
  // The turntable is a child of the stand beside the disc, so the car turns on it while disc and
  // rim stay still. At 20 degrees a second a full turn takes 18 s.
  engine::SceneObject& menuTurn = scene.CreateObject("MenuStand Turntable", &menuStand.GetTransform());
  menuTurn.AddComponent<Turntable>().degreesPerSecond = 20;
  // The first car is built twice, here and again for the garage, because each stand needs its own
  // objects to show and turn.
  CarDisplay(scene, menuTurn.GetTransform(), "MenuKart", b.data.cars[0].model, material);

  // The garage: every car on one turntable in the middle, shown with the garage.
  engine::SceneObject& showroom = Stand(scene, "Showroom", {0, 0, 0}, 1.6f, material);
  engine::SceneObject& turn = scene.CreateObject("Showroom Turntable", &showroom.GetTransform());
  turn.AddComponent<Turntable>().degreesPerSecond = 28;
  // The index in the name matches the car's place in b.data.cars, so keep the two in the same
  // order.
  for (size_t i = 0; i < b.data.cars.size(); ++i) {
    const MenuCar& car = b.data.cars[i];
    engine::SceneObject& display = CarDisplay(scene, turn.GetTransform(), "CarDisplay" + std::to_string(i), car.model,
                                              material);
    // The figures sit on the display's root, the object that is switched on and off, so they can
    // be read from whichever car is shown.
    auto& info = display.AddComponent<CarInfo>();
    info.power = car.power;
    info.speed = car.speed;
    info.handling = car.handling;
    display.SetActive(i == 0);
  }
  // The stage starts in the main menu's state: garage hidden, menu stand left on. The garage is
  // switched off as a whole, so its first car stays marked as the one to show.
  showroom.SetActive(false);
  b.showroom = &showroom;
  b.menuStand = &menuStand;
}

}  // namespace content::menu
