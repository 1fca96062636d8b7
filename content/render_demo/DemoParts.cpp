/*
 * Animates the demo's moving parts and draws its corner picture, one OnFrame call per frame. The
 * spinner and the ribbon advance by deltaTime, so their pace doesn't depend on the frame rate. The
 * ribbon refills its own vertex, colour and index buffers and then hands them to a mesh it shares
 * with a renderer.
 */
#include "content/render_demo/DemoParts.h"

#include <cmath>

#include "content/render_demo/RenderDemo.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace content::render_demo {

using namespace engine;

void Spinner::OnFrame() {
  GetTransform().RotateWorld(Quaternion::AngleAxis(degreesPerSecond * GetTime().deltaTime, Vector3::Up()));
}

void SkidRibbon::OnFrame() {
  if (!mesh) return;
  t_ += GetTime().deltaTime;
  float cycle = growSeconds + 1.5f;  // grow, hold, start over
  if (t_ > cycle) t_ = std::fmod(t_, cycle);
  float f = std::min(1.0f, t_ / growSeconds);
  // With the defaults, 1 s of growth gives f = 0.25 and 16 edges. Two edges are the least that
  // make a quad.
  int edges = std::max(2, int(f * float(maxEdges)));
  // Growth goes in whole edges, so a frame that adds none, as during the hold, leaves the mesh
  // alone.
  if (edges == edges_) return;
  edges_ = edges;
  verts_.clear();
  colors_.clear();
  tris_.clear();
  for (int k = 0; k < edges; ++k) {
    // Dividing by the full edge count, not the current one, keeps edges already laid in place
    // while the ribbon grows.
    float s = float(k) / float(maxEdges - 1);
    float z = s * length;
    float x = std::sin(s * 2 * kPi) * 1.2f;
    float dx = std::cos(s * 2 * kPi) * 1.2f * 2 * kPi / length;  // slope of the curve
    Vector3 side = Vector3(1, 0, -dx).Normalized() * (width * 0.5f);
    Vector3 c{x, 0.03f, z};
    verts_.push_back(c - side);
    verts_.push_back(c + side);
    float a = std::min(1.0f, std::min(s * 8, (1 - s) * 8 + 0.3f)) * 0.75f;
    colors_.push_back(Color(0.12f, 0.12f, 0.14f, a));
    colors_.push_back(Color(0.12f, 0.12f, 0.14f, a));
    if (k > 0) {
      uint32_t e = uint32_t(k * 2);
      // Both triangles wind so that their normals point up.
      tris_.insert(tris_.end(), {e - 2, e + 1, e - 1, e - 2, e, e + 1});
    }
  }
  mesh->SetVertices(verts_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(std::span<const uint32_t>(tris_));
  mesh->RecalculateNormals();
}

void CornerPicture::OnFrame() {
  auto* r = GetWorld().GetSystem<Renderer>();
  if (!r || !picture) return;
  Overlay& o = r->GetOverlay();
  Rect box = MinimapRect(r->ScreenSize());
  // A soft shadow under the picture, the picture with rounded corners, a frame and a centre marker.
  OverlayQuad shade;
  shade.rect = {box.x + 4, box.y + 6, box.w, box.h};
  shade.color = Color(0, 0, 0, 0.25f);
  shade.cornerRadius = 22;
  o.Draw(shade);
  OverlayQuad q;
  q.rect = box;
  q.renderTexture = picture;
  q.cornerRadius = 20;
  q.borderWidth = 4;
  q.borderColor = kMinimapBorder;
  o.Draw(q);
  o.FillRect({box.x + box.w / 2 - 5, box.y + box.h / 2 - 5, 10, 10}, Color::Hex(0xff3b30), 5);
}

}  // namespace content::render_demo
