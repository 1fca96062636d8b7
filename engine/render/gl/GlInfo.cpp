// What the current GL context draws with, for the log and the choice of quality.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>

#include "engine/render/GlRenderer.h"

namespace engine {

std::string GlRendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareRenderer() {
  std::string name = GlRendererName();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace engine
