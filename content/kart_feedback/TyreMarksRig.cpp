#include "content/kart_feedback/TyreMarksRig.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "feedback/TyreMarksMaker.h"

namespace content {

namespace {

engine::MaterialRef MarkMaterial(engine::Color color) {
  auto m = engine::MakeMaterial(color);
  m->transparent = true;  // the marks fade in, out and away through their vertex alpha
  m->doubleSided = true;  // a mark laid while the wheel turns backwards still shows
  return m;
}

const engine::Color kRubber = engine::Color::Hex(0x121214, 0.85f);

}  // namespace

Skidpan::TireMarkMaterialsRef TyreMarkMaterials() {
  static const Skidpan::TireMarkMaterialsRef table = [] {
    auto t = std::make_shared<Skidpan::TireMarkMaterials>();
    auto rubber = MarkMaterial(kRubber);
    t->Set("road", rubber);
    t->Set("kerb", rubber);
    t->Set("wall", rubber);
    t->Set("verge", MarkMaterial(engine::Color::Hex(0x3a3226, 0.8f)));  // gravelly brown
    t->Set("grass", MarkMaterial(engine::Color::Hex(0x2e2a16, 0.8f)));  // torn turf, soil showing
    t->Set("dirt", MarkMaterial(engine::Color::Hex(0x3b2612, 0.85f)));  // dark wet earth
    t->Set("sand", MarkMaterial(engine::Color::Hex(0x7a6238, 0.75f)));  // ploughed, darker sand
    return t;
  }();
  return table;
}

}  // namespace content

void AttachTyreMarks(Skidpan::Kart& kart) {
  Skidpan::TireMarkMaterialsRef materials = content::TyreMarkMaterials();
  engine::MaterialRef rubber = materials->Find("road");  // surfaces that name no known material
  for (const engine::Ref<Skidpan::KartWheel>& ref : kart.wheels) {
    Skidpan::KartWheel* wheel = ref.Get();
    if (!wheel) continue;
    engine::SceneObject& obj = wheel->Object();
    if (obj.GetComponent<Skidpan::TireMarkMaker>()) continue;  // already has one
    auto& maker = obj.AddComponent<Skidpan::TireMarkMaker>();
    maker.markHeight = 0.03f;  // just clear of the ground, no flicker
    maker.markLength = 80;     // about 2 s of slide per mark: few fade gaps along a long drift
    maker.markGap = 0.04f;     // about 1 m between edges at drift speed: smooth curves
    maker.lifeTime = 8;
    maker.fadeRate = 0.5f;
    maker.markOffset = 0;
    maker.calculateNormals = true;
    maker.defaultMarkMaterial = rubber;
    maker.markMaterials = materials;
    maker.markShadowCastMode = engine::ShadowCasting::Off;
  }
}
