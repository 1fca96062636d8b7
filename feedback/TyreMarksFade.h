#pragma once
// TireMark: sits on a finished tyre mark's object. Keeps the mark for its
// lifetime, then fades its vertex colours out and destroys the object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace Skidpan {

class TireMark : public engine::Component {
 public:
  float lifeTime = -1;  // seconds before fading; negative: never fades
  float fadeRate = 1;   // alpha lost per second while fading
  engine::MeshRef mesh;
  std::vector<engine::Color> colors;  // the mark's vertex colours, faded in place

  void OnFrame() override;

  bool Fading() const { return fading; }
  float Alpha() const { return alpha; }

 private:
  bool fading = false;
  float alpha = 1;
};

}  // namespace Skidpan
