#pragma once
// How a surface is drawn: base colour, vertex colours, an optional texture,
// lit by the sun or unlit, opaque or transparent with a fade.
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
  Color color = Color::White();    // multiplies vertex colours and the texture
  bool vertexColors = true;        // use the mesh's colours
  TextureRef texture;              // optional; uv 0..1, origin top left
  RenderTextureRef renderTexture;  // optional camera picture (wins over texture)
  bool lit = true;                 // sun, shadows and ambient; unlit shows colours as they are
  bool transparent = false;        // blended, drawn after opaque things, far to near
  float fade = 1.0f;               // 0..1 alpha multiplier (transparent only)
  bool doubleSided = false;        // draw back faces too
  bool fog = true;                 // fades to the fog colour with distance
};
using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(Color color = Color::White(), bool lit = true) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->lit = lit;
  return m;
}

}  // namespace engine
