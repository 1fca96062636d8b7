#pragma once
// Debug drawing the game calls from anywhere: lines, rays, boxes, spheres and
// crosses in world space, shown for a number of seconds (0: the next drawn
// frame only). The renderer draws and ages them; headless they are dropped.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class DebugLines {
 public:
  struct Line {
    Vector3 a, b;
    Color color;
    float secondsLeft;
  };

  bool enabled = true;
  bool depthTest = true;  // hidden behind geometry

  void AddLine(Vector3 a, Vector3 b, Color color = Color::White(), float seconds = 0);
  void AddRay(Vector3 origin, Vector3 direction, Color color = Color::White(), float seconds = 0);
  void AddBox(Vector3 center, Vector3 halfExtents, const Quaternion& rotation, Color color = Color::White(),
              float seconds = 0);
  void AddSphere(Vector3 center, float radius, Color color = Color::White(), float seconds = 0);
  void AddCross(Vector3 point, float size, Color color = Color::White(), float seconds = 0);

  const std::vector<Line>& Lines() const { return lines_; }
  // After a drawn frame: lines whose time is up go.
  void Age(float seconds);
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
