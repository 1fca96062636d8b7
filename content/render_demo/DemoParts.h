#pragma once
// Small moving parts of the render demo: a spinner, a skid ribbon that grows
// and is rebuilt every frame, and the corner picture of the second camera.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace content::render_demo {

// Turns its object about the world's up axis.
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 45;
  void OnFrame() override;
};

// An S-shaped strip on the ground that grows edge by edge, then starts over:
// a dynamic mesh whose vertex count changes from frame to frame.
class SkidRibbon : public engine::Component {
 public:
  engine::MeshRef mesh;
  float length = 14;      // m along +z
  float width = 0.35f;    // m
  float growSeconds = 4;  // time to full length
  int maxEdges = 64;
  void OnFrame() override;
  int Edges() const { return edges_; }

 private:
  float t_ = 0;
  int edges_ = 0;
  std::vector<engine::Vector3> verts_;
  std::vector<engine::Color> colors_;
  std::vector<uint32_t> tris_;
};

// Draws the second camera's picture in the top-right corner every frame.
class CornerPicture : public engine::Component {
 public:
  engine::RenderTextureRef picture;
  void OnFrame() override;
};

}  // namespace content::render_demo
