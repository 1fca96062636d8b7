/*
 * Keeps one GPU copy per mesh, texture and render texture, found by the CPU object's id. Asking
 * for a mesh or texture creates its GL objects the first time and uploads again whenever the
 * version differs from the one last seen. Large static meshes have their triangles reordered into
 * grid cells on the way, so the scene pass can skip those out of view. Entries hold only weak
 * references to their source, and Prune deletes those whose source has gone. Everything here needs
 * the GL context current.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine::gl {

namespace {
// The packing loop and the attribute offsets in Resources::Mesh both follow this order and must
// change together with it.
constexpr int kMeshFloats = 12;  // position 3, normal 3, colour 4, uv 2

void FreeMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}
void FreeTarget(GpuTarget& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
}
// Static meshes with more triangles than this are split into chunks on a grid
// over their ground plan, each about kChunkTriangles triangles.
constexpr size_t kChunkAbove = 8192;
constexpr size_t kChunkTriangles = 1024;

// Orders the triangles of `mesh` by grid cell into `out` and returns the cells'
// index ranges and bounds (empty cells left out).
std::vector<MeshChunk> MakeChunks(const Mesh& mesh, std::vector<uint32_t>& out) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  size_t tris = t.size() / 3;
  // The grid has side by side cells: 10000 triangles make 9.8 chunks' worth, whose root rounds up
  // to 4, so 16 cells of about 625 triangles each. The upper limit holds it to 256 cells.
  int side = std::clamp(int(std::ceil(std::sqrt(double(tris) / double(kChunkTriangles)))), 2, 16);
  Bounds b = mesh.GetBounds();
  Vector3 mn = b.Min(), size = b.extents * 2.0f;
  // A triangle belongs to the cell its centroid falls in. A centroid on the far edge computes to
  // `side` and is clamped back to the last cell; a mesh flat along an axis uses cell 0 there
  // instead of dividing by zero.
  auto cellOf = [&](size_t tri) {
    Vector3 c = (v[t[tri * 3]] + v[t[tri * 3 + 1]] + v[t[tri * 3 + 2]]) / 3.0f;
    int x = size.x > 0 ? int((c.x - mn.x) / size.x * float(side)) : 0;
    int z = size.z > 0 ? int((c.z - mn.z) / size.z * float(side)) : 0;
    return std::clamp(z, 0, side - 1) * side + std::clamp(x, 0, side - 1);
  };
  // A counting sort, with each count stored one slot late so that the running sum gives starting
  // places. Cells holding 3, 0 and 2 triangles give 0, 3, 0, 2 and then 0, 3, 3, 5: cell c covers
  // counts[c] up to counts[c + 1].
  std::vector<uint32_t> counts(size_t(side * side) + 1, 0);
  for (size_t i = 0; i < tris; ++i) ++counts[size_t(cellOf(i)) + 1];
  for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
  // Separate write positions, because `counts` is needed unchanged for the ranges below.
  std::vector<uint32_t> next(counts.begin(), counts.end() - 1);
  out.resize(t.size());
  // The boxes grow around whole triangles, not cells, so neighbours may overlap but no part of a
  // triangle sticks out of its chunk's box.
  std::vector<Vector3> cmin(size_t(side * side), Vector3{1e30f, 1e30f, 1e30f});
  std::vector<Vector3> cmax(size_t(side * side), Vector3{-1e30f, -1e30f, -1e30f});
  for (size_t i = 0; i < tris; ++i) {
    size_t c = size_t(cellOf(i));
    uint32_t at = next[c]++;
    for (int k = 0; k < 3; ++k) {
      uint32_t idx = t[i * 3 + size_t(k)];
      out[size_t(at) * 3 + size_t(k)] = idx;
      cmin[c] = Vector3::Min(cmin[c], v[idx]);
      cmax[c] = Vector3::Max(cmax[c], v[idx]);
    }
  }
  std::vector<MeshChunk> chunks;
  // Ranges turn from triangles into indices here: the third cell of the example gets first 9 and
  // count 6, and the empty second one is dropped.
  for (size_t c = 0; c + 1 < counts.size(); ++c)
    if (counts[c + 1] > counts[c])
      chunks.push_back({GLsizei(counts[c] * 3), GLsizei((counts[c + 1] - counts[c]) * 3),
                        Bounds::FromMinMax(cmin[c], cmax[c])});
  return chunks;
}

}  // namespace

// One opaque white pixel, which leaves a colour multiplied by it unchanged.
Resources::Resources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Resources::~Resources() {
  for (auto& [id, m] : meshes_) FreeMesh(m);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
  for (auto& [id, t] : targets_) FreeTarget(t);
  glDeleteTextures(1, &white_);
}

// The pointer stays good while other meshes are added, since the map does not move its elements,
// but not past a Prune that removes this one. An unchanged mesh costs a lookup and touches no GL
// state.
const GpuMesh* Resources::Mesh(const MeshRef& mesh) {
  if (!mesh || mesh->VertexCount() == 0 || mesh->TriangleCount() == 0) return nullptr;
  auto [it, fresh] = meshes_.try_emplace(mesh->Id());
  GpuMesh& g = it->second;
  if (fresh) {
    g.source = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The vertex array records this binding while it is bound, so later draws find their indices
    // by binding the vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = kMeshFloats * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
    glEnableVertexAttribArray(kUV);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride, (void*)(10 * sizeof(float)));
    // Instance slots are enabled here; their buffer and offsets are set per draw.
    for (unsigned a = kModel0; a <= kTint; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }
  // A new entry starts at version 0, so a mesh must report another number to get its first upload.
  if (g.version != mesh->Version()) {
    // Noted before the index check, so a bad mesh is warned about once per version; later calls
    // reach the end with indexCount 0 and return null.
    g.version = mesh->Version();
    if (!mesh->IndicesValid()) {
      LogWarning("render", "mesh " + std::to_string(mesh->Id()) + " has a triangle index beyond its " +
                               std::to_string(mesh->VertexCount()) +
                               " vertices; it is not drawn until fixed");
      g.indexCount = 0;
      return nullptr;
    }
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& c = mesh->Colors();
    const auto& uv = mesh->UVs();
    scratch_.resize(v.size() * kMeshFloats);
    float* o = scratch_.data();
    for (size_t i = 0; i < v.size(); ++i, o += kMeshFloats) {
      // Normals, colours and uvs may be shorter than the vertex list; the missing ones become up,
      // white and zero.
      Vector3 nn = i < n.size() ? n[i] : Vector3::Up();
      Color cc = i < c.size() ? c[i] : Color::White();
      Vector2 tt = i < uv.size() ? uv[i] : Vector2{};
      o[0] = v[i].x;
      o[1] = v[i].y;
      o[2] = v[i].z;
      o[3] = nn.x;
      o[4] = nn.y;
      o[5] = nn.z;
      o[6] = cc.r;
      o[7] = cc.g;
      o[8] = cc.b;
      o[9] = cc.a;
      o[10] = tt.x;
      o[11] = tt.y;
    }
    GLenum usage = mesh->Dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    size_t vbytes = scratch_.size() * sizeof(float);
    size_t ibytes = mesh->Triangles().size() * sizeof(uint32_t);
    // The index buffer binding is part of whichever vertex array is bound, so without this the
    // binds below would change that array's indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // A dynamic mesh that still fits overwrites its storage in place. It is reallocated only on
    // growth, so vboBytes is the capacity and not the size in use.
    if (mesh->Dynamic() && vbytes <= g.vboBytes) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), scratch_.data());
    } else {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbytes), scratch_.data(), usage);
      g.vboBytes = vbytes;
    }
    const uint32_t* indices = mesh->Triangles().data();
    // Old ranges describe the previous index order and must go even when the new version is not
    // split.
    g.chunks.clear();
    if (!mesh->Dynamic() && mesh->Triangles().size() / 3 > kChunkAbove) {
      g.chunks = MakeChunks(*mesh, chunkScratch_);
      indices = chunkScratch_.data();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (mesh->Dynamic() && ibytes <= g.iboBytes) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices);
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ibytes), indices, usage);
      g.iboBytes = ibytes;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    g.indexCount = GLsizei(mesh->Triangles().size());
  }
  return g.indexCount > 0 ? &g : nullptr;
}

// Uploading leaves the texture bound on the active unit, while an unchanged one binds nothing, so
// callers bind the result themselves.
GLuint Resources::Texture(const TextureRef& texture) {
  if (!texture) return 0;
  auto [it, fresh] = textures_.try_emplace(texture->Id());
  GpuTexture& g = it->second;
  if (fresh) {
    g.source = texture;
    glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    GLint f = texture->Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    const Bitmap& img = texture->Pixels();
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
  }
  return g.tex;
}

// Size and storage are fixed on the first call; there is no version to follow. That call also
// leaves the new framebuffer bound, so a caller has to bind the one it wants afterwards. An
// incomplete framebuffer is logged once and still returned.
const GpuTarget* Resources::Target(const RenderTextureRef& target) {
  if (!target) return nullptr;
  auto [it, fresh] = targets_.try_emplace(target->Id());
  GpuTarget& t = it->second;
  if (fresh) {
    t.source = target;
    t.width = target->Width();
    t.height = target->Height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      LogError("render", "render texture " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                             " cannot be drawn into on this GPU; the camera drawing it shows nothing");
  }
  return &t;
}

// Looks up without creating, so showing a picture that has not been drawn into yet allocates
// nothing.
GLuint Resources::TargetColor(const RenderTextureRef& target) {
  if (!target) return 0;
  auto it = targets_.find(target->Id());
  return it != targets_.end() ? it->second.color : 0;
}

// Each erase returns the next entry, which is why the loops step forward only when they keep one.
size_t Resources::Prune() {
  size_t freed = 0;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    FreeMesh(it->second);
    it = meshes_.erase(it);
    ++freed;
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.tex);
    it = textures_.erase(it);
    ++freed;
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    FreeTarget(it->second);
    it = targets_.erase(it);
    ++freed;
  }
  return freed;
}

}  // namespace engine::gl
