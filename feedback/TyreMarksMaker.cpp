#include "feedback/TyreMarksMaker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Skidpan {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Drawn when the scene gave the maker no material at all: a dark, half-clear
// rubber tone, so a mark never shows as an opaque white strip.
engine::MaterialRef FallbackMarkMaterial() {
  static const engine::MaterialRef m = [] {
    auto mat = engine::MakeMaterial(Color(0.05f, 0.05f, 0.06f, 0.8f));
    mat->transparent = true;
    mat->doubleSided = true;
    return mat;
  }();
  return m;
}

float LargerMagnitude(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

void TireMarkMaker::OnCreate() {
  tr = &GetTransform();
  wheel = GetComponent<KartWheel>();
  defaultSurface = std::make_shared<GroundSurfacePreset>();
  curSurface = std::make_shared<GroundSurfacePreset>();
  prevSurface = std::make_shared<GroundSurfacePreset>();
}

void TireMarkMaker::OnFrame() {
  KartWheel* w = wheel.Get();
  if (!w || !tr) return;
  const float frameTime = GetTime().deltaTime;

  // 1. Intensity on a surface where wheels always slide.
  continuousSlide = w->grounded && w->surfaceProps && w->surfaceProps->alwaysSlide
                        ? std::min(0.9f, std::fabs(w->rotationRate * 0.01f))
                        : 0.0f;

  if (!w->grounded || (!w->sliding && !(continuousSlide > 0))) {
    // 2. Not sliding: the mark ends here and the next one starts on its own.
    if (creatingMark) {
      EndMark();
      continueMark = false;
    }
  } else {
    // 3. Sliding: a new surface ends the mark (the next joins it with the new material).
    prevSurface = curSurface;
    curSurface = w->surfaceProps;
    if (creatingMark && curSurface != prevSurface) EndMark();
    if (!creatingMark) {
      prevSurface = curSurface;
      StartMark();
    }
    // 4. Edge points under the wheel, in the mark's frame.
    if (engine::Transform* markTr = curMarkTr.Get()) {
      const Vector3 n = w->contactNormal;
      const Vector3 c = w->ContactPoint();
      const float halfWidth = w->width * 0.5f;
      const float f = float(w->flippedSideFactor);
      const float s = engine::math::Sign(w->rotationRate);
      const float m = markOffset;
      const Vector3 turned = engine::Quaternion::AngleAxis(90, n) * tr->Forward();
      const Vector3 side = Vector3::ProjectOnPlane(turned, n).Normalized();
      const Vector3 left = c - side * (halfWidth * (s - m) * f) + n * markHeight;
      const Vector3 right = c + side * (halfWidth * (s + m) * f) + n * markHeight;
      leftPoint = markTr->InverseTransformPoint(left);
      rightPoint = markTr->InverseTransformPoint(right);
    }
  }

  // 5. Lay the mark, or end it once its leading edge reached the end.
  if (curEdge < curLength) {
    if (creatingMark) UpdateMark(frameTime);
  } else if (creatingMark) {
    EndMark();
  }
}

void TireMarkMaker::OnDestroy() {
  if (creatingMark) EndMark();
}

engine::MaterialRef TireMarkMaker::ChooseMaterial() {
  engine::MaterialRef mat;
  if (curSurface && markMaterials) mat = markMaterials->Find(curSurface->tireMarkMaterial);
  if (!mat) mat = defaultMarkMaterial;
  if (!mat) {
    if (!warnedMaterial) {
      warnedMaterial = true;
      engine::LogWarning("tyre marks", "maker on '" + Object().name +
                                           "' has no default mark material; drawing plain dark marks. "
                                           "Set defaultMarkMaterial in the scene.");
    }
    mat = FallbackMarkMaterial();
  }
  return mat;
}

void TireMarkMaker::StartMark() {
  creatingMark = true;

  // The mesh layout needs an even length of at least 4 (edges reach index length + 3).
  int length = markLength;
  if (length < 4 || length % 2 != 0) {
    length = std::max(4, length + (length % 2 != 0 ? 1 : 0));
    if (!warnedLength) {
      warnedLength = true;
      engine::LogWarning("tyre marks", "markLength " + std::to_string(markLength) + " on '" + Object().name +
                                           "' is not an even number of at least 4; using " +
                                           std::to_string(length) + ".");
    }
  }
  curLength = length;

  // The mark's object starts at the world origin and rides on what the wheel stands on.
  engine::SceneObject& obj = GetScene().CreateObject("Tire Mark");
  curMark = &obj;
  curMarkTr = &obj.GetTransform();
  if (KartWheel* w = wheel.Get())
    if (engine::Transform* ground = w->contactTr.Get()) obj.GetTransform().SetParent(ground, true);

  curTireMark = &obj.AddComponent<TireMark>();
  auto& renderer = obj.AddComponent<engine::MeshRenderer>();
  renderer.material = ChooseMaterial();
  renderer.castShadows = markShadowCastMode;
  mesh = std::make_shared<engine::Mesh>(true);
  renderer.mesh = mesh;

  const size_t vertexCount = size_t(2 * length);
  verts.assign(vertexCount, Vector3{});
  tris.assign(size_t(3 * length), 0);
  if (continueMark) {
    verts[0] = leftPointPrev;
    verts[1] = rightPointPrev;
    const int joint[6] = {0, 3, 1, 0, 2, 3};
    std::copy(joint, joint + 6, tris.begin());
  }
  uvs.assign(vertexCount, Vector2{});
  uvs[1] = {1, 0};
  uvs[2] = {0, 1};
  uvs[3] = {1, 1};
  colors.assign(vertexCount, Color::Clear());  // a fresh array: the finished mark keeps the last one

  curEdge = 2;
  gapDelay = markGap;
}

void TireMarkMaker::CollapseAfter(int edge) {
  for (size_t k = size_t(edge) + 2; k < verts.size(); ++k) {
    verts[k] = k % 2 == 0 ? leftPoint : rightPoint;
    colors[k].a = 0;
  }
}

void TireMarkMaker::GiveVertices() {
  if (!mesh) return;
  mesh->SetVertices(verts);
}

void TireMarkMaker::UpdateMark(float frameTime) {
  if (!mesh) return;
  if (gapDelay != 0) {
    // The leading edge follows the wheel until it is committed.
    gapDelay = std::max(0.0f, gapDelay - frameTime);
    verts[size_t(curEdge)] = leftPoint;
    verts[size_t(curEdge) + 1] = rightPoint;
    CollapseAfter(curEdge);
    GiveVertices();
  } else {
    // Commit the leading edge and start the next one on the same spot.
    KartWheel* w = wheel.Get();
    const float a = engine::math::Clamp01(LargerMagnitude(w && w->sliding ? 1.0f : 0.0f, continuousSlide));
    const float visible = (5 < curEdge && curEdge < curLength - 2) ? 1.0f : 0.0f;
    const float alpha = GetWorld().presentationRandom.Range(0.7f * a, a) * visible;
    gapDelay = markGap;
    curEdge += 2;
    const int e = curEdge;
    const size_t ue = size_t(e);
    verts[ue] = leftPoint;
    verts[ue + 1] = rightPoint;
    CollapseAfter(e);
    const int last = int(tris.size()) - 1;
    tris[size_t(3 * e - 3)] = e;
    tris[size_t(3 * e - 2)] = e + 3;
    tris[size_t(3 * e - 1)] = e + 1;
    tris[size_t(std::min(3 * e, last))] = e;
    tris[size_t(std::min(3 * e + 1, last))] = e + 2;
    tris[size_t(std::min(3 * e + 2, last))] = e + 3;
    uvs[ue] = {0, float(e) / 2};
    uvs[ue + 1] = {1, float(e) / 2};
    colors[ue] = colors[ue + 1] = Color(1, 1, 1, alpha);
    GiveVertices();
    mesh->SetTriangles(std::span<const int>(tris));
    mesh->SetUVs(uvs);
    mesh->SetColors(colors);
  }
  mesh->RecalculateBounds();
  if (calculateNormals || calculateTangents) mesh->RecalculateNormals();
}

void TireMarkMaker::EndMark() {
  creatingMark = false;
  // The leading edge's points: every vertex from it on sits there.
  const size_t end = size_t(curLength);
  if (end + 1 < verts.size()) {
    leftPointPrev = verts[end];
    rightPointPrev = verts[end + 1];
  }
  KartWheel* w = wheel.Get();
  continueMark = w && w->grounded;
  if (TireMark* mark = curTireMark.Get()) {
    mark->lifeTime = lifeTime;
    mark->fadeRate = fadeRate;
    mark->mesh = mesh;
    mark->colors = std::move(colors);
  }
  colors.clear();
  mesh.reset();
  curMark = nullptr;
  curMarkTr = nullptr;
  curTireMark = nullptr;
}

}  // namespace Skidpan
