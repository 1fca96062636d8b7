#pragma once
// TireMarkMaker: sits on a kart wheel next to its KartWheel. While the wheel is
// grounded and sliding it lays a tyre mark, a strip mesh built edge by edge
// under the wheel and parented to the object the wheel stands on, drawn with
// the material the ground surface names. A mark has a fixed length; a long
// slide becomes a chain of marks joined end to start. A finished mark goes to
// the TireMark on its own object, which fades and removes it.
// Depends on: kart (KartWheel, GroundSurfacePreset), engine/render (Mesh,
// MeshRenderer, Material). Does not: read the kart's events or draw anything
// itself; the renderer draws each mark's MeshRenderer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "feedback/TyreMarksFade.h"
#include "feedback/TyreMarksMaterials.h"
#include "kart/GroundSurface.h"
#include "kart/KartWheel.h"
#include "kart/TransformRef.h"

namespace Skidpan {

class TireMarkMaker : public engine::Component {
 public:
  float markHeight = 0.1f;    // lift above the contact point along the ground normal, m
  int markLength = 20;        // vertex indices per mark (even, at least 4)
  float markGap = 0.2f;       // seconds between committed edges
  float lifeTime = 5;         // seconds a finished mark stays before fading
  float fadeRate = 1;         // alpha lost per second while fading
  float markOffset = 0;       // sideways shift in half widths, towards the wheel's outer side
  bool calculateNormals = true;
  bool calculateTangents = false;  // the meshes keep no tangents: recomputes normals only
  engine::MaterialRef defaultMarkMaterial;  // where the surface names no known material
  TireMarkMaterialsRef markMaterials;       // surface material names to materials
  engine::ShadowCasting markShadowCastMode = engine::ShadowCasting::Off;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  // Read-only views of the laying state (display and tests).
  bool CreatingMark() const { return creatingMark; }
  bool ContinueMark() const { return continueMark; }
  int CurEdge() const { return curEdge; }
  float ContinuousSlide() const { return continuousSlide; }
  engine::SceneObject* CurrentMark() const { return curMark.Get(); }

 private:
  void StartMark();
  void UpdateMark(float frameTime);
  void EndMark();
  // Puts every vertex after the leading edge on the leading edge's points, transparent.
  void CollapseAfter(int edge);
  void GiveVertices();
  engine::MaterialRef ChooseMaterial();

  engine::Transform* tr = nullptr;
  engine::Ref<KartWheel> wheel;
  engine::MeshRef mesh;
  std::vector<int> tris;
  std::vector<engine::Vector3> verts;
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Color> colors;
  engine::Vector3 leftPoint{}, rightPoint{};
  engine::Vector3 leftPointPrev{}, rightPointPrev{};
  bool creatingMark = false;
  bool continueMark = false;
  engine::Ref<engine::SceneObject> curMark;
  TransformRef curMarkTr;
  engine::Ref<TireMark> curTireMark;
  int curEdge = 0;
  int curLength = 0;  // markLength of the mark being laid, as its arrays were made
  float gapDelay = 0;
  GroundSurfacePresetRef defaultSurface, curSurface, prevSurface;
  float continuousSlide = 0;
  bool warnedLength = false;
  bool warnedMaterial = false;
};

}  // namespace Skidpan
