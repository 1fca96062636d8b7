#pragma once
// A linked GLSL program with its uniform locations looked up by name once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with `error` holding the driver's message.
  bool Build(const char* name, const char* vertex, const char* fragment, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLuint Id() const { return id_; }

  GLint Loc(const char* uniform);
  void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
  void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
  void Set(const char* u, Vector2 v) { glUniform2f(Loc(u), v.x, v.y); }
  void Set(const char* u, Vector3 v) { glUniform3f(Loc(u), v.x, v.y, v.z); }
  void Set(const char* u, Color c) { glUniform4f(Loc(u), c.r, c.g, c.b, c.a); }
  void SetRgb(const char* u, Color c) { glUniform3f(Loc(u), c.r, c.g, c.b); }
  void Set(const char* u, const Matrix4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, m.m); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
