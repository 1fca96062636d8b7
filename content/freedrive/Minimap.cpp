#include "content/freedrive/Minimap.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/UiOverlay.h"
#include "kart/Kart.h"

namespace content {
namespace {

constexpr float kHeight = 150;  // m above the kart
constexpr float kRange = 70;    // m from the kart to the map's edge

constexpr engine::Color kGround = engine::Color::Hex(0x5a9e4b);  // where the map shows nothing

// Keeps the map camera over the kart, north up, and hands its picture to the
// widget as soon as the widgets' bridge to the renderer exists (at once when
// the scene is built during a frame, so the very first picture shows the map).
class MinimapFollow : public engine::Component {
 public:
  engine::Ref<Skidpan::Kart> kart;
  engine::RenderTextureRef picture;
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::ui::Image> marker;

  void Follow() {
    if (Skidpan::Kart* k = kart.Get()) {
      engine::Vector3 p = k->GetTransform().Position();
      GetTransform().SetPose({p.x, p.y + kHeight, p.z},
                             engine::Quaternion::LookRotation(engine::Vector3::Down(), engine::Vector3::Forward()));
    }
    engine::ui::Image* img = image.Get();
    if (img && img->texture == 0)
      if (auto* draw = GetWorld().GetSystem<engine::ui::UiDrawSystem>(); draw && draw->Bridge()) {
        img->texture = draw->Bridge()->Register(picture);
        img->color = engine::Color::White();
      }
  }
  void OnFrame() override { Follow(); }
};

}  // namespace

void BuildMinimap(engine::Scene& scene, Skidpan::Kart& kart) {
  auto picture = engine::CreateRenderTexture(256, 256);
  engine::SceneObject& o = scene.CreateObject("Minimap camera");
  auto& cam = o.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = kRange;
  cam.nearClip = 1;
  cam.farClip = kHeight + 60;
  cam.target = picture;
  cam.depth = -1;  // before the main camera, so the corner shows this frame's picture
  cam.drawSky = false;
  cam.clearColor = kGround;
  cam.drawParticles = false;
  cam.drawShadows = false;
  cam.fog = false;

  engine::ui::Canvas& canvas = engine::ui::MakeCanvas(scene, "MinimapCanvas", 4);
  auto& frame = engine::ui::MakeImage(canvas.GetTransform(), "MinimapFrame",
                                      {engine::ui::Anchor::TopRight, {-32, 32}, {300, 300}},
                                      engine::Color::Hex(0xffffff, 0.9f), 24);
  // Ground-coloured until it shows the camera's picture, never a blank white box.
  auto& map = engine::ui::MakeImage(frame.GetTransform(), "Minimap", {engine::ui::Anchor::Center, {0, 0}, {284, 284}},
                                    kGround, 18);
  auto& marker = engine::ui::MakeImage(map.GetTransform(), "You", {engine::ui::Anchor::Center, {0, 0}, {18, 18}},
                                       engine::Color::Hex(0xe8322b), 9);
  auto& follow = o.AddComponent<MinimapFollow>();
  follow.kart = &kart;
  follow.picture = picture;
  follow.image = &map;
  follow.marker = &marker;
  follow.Follow();
}

}  // namespace content
