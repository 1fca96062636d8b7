#pragma once
// GPU copies of meshes, textures and render textures, made when first drawn,
// refreshed when the CPU side's version grows and freed once the CPU side is
// gone (checked every few frames).
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

// A part of a large static mesh (terrain) with its own bounds, so each view
// draws only the parts it sees. Indices of a part are contiguous.
struct MeshChunk {
  GLsizei first = 0, count = 0;  // in indices
  Bounds bounds;                 // mesh space
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::vector<MeshChunk> chunks;  // empty: drawn whole
  uint32_t version = 0;
  size_t vboBytes = 0, iboBytes = 0;
  std::weak_ptr<Mesh> source;
};

struct GpuTexture {
  GLuint tex = 0;
  uint32_t version = 0;
  std::weak_ptr<Texture> source;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  std::weak_ptr<RenderTexture> source;
};

class Resources {
 public:
  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The mesh ready to draw (vao bound to its buffers), or null when it has nothing to draw.
  // instanceVbo is attached to the instance attribute slots of every new vao.
  const GpuMesh* Mesh(const MeshRef& mesh);
  GLuint Texture(const TextureRef& texture);  // 0 when none
  const GpuTarget* Target(const RenderTextureRef& target);
  GLuint TargetColor(const RenderTextureRef& target);  // 0 until created
  GLuint White() const { return white_; }
  // Frees what nobody holds any more.
  // Deletes what no mesh, texture or render texture refers to any more; the number deleted.
  size_t Prune();

 private:
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTarget> targets_;
  std::vector<float> scratch_;
  std::vector<uint32_t> chunkScratch_;
  GLuint white_ = 0;
};

}  // namespace engine::gl
