/*
 * Compiles a vertex and a fragment shader, links them and remembers where each uniform asked for
 * lives. A failed step leaves no GL object behind and puts the program's name before the driver's
 * message. Build has to succeed before Use or Loc means anything, and all of it needs a current GL
 * context.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine::gl {

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The log may be reported as empty; one zero byte still gives a terminated string to append.
    std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = std::string(name) + ": " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + ": " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string(name) + ": link: " + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint Program::Loc(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A name the program lacks is stored too, as -1, which glUniform calls ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine::gl
