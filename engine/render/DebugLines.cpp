/*
 * Turns each debug shape into plain line segments and keeps them in one list until their time runs
 * out. The shape methods all end in AddLine, so its enabled check covers them too. Age has to
 * follow drawing, or lines with zero seconds would vanish unseen.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DebugLines::AddLine(Vector3 a, Vector3 b, Color color, float seconds) {
  // Disabling stops new lines only; those already stored stay until Age or Clear removes them.
  if (enabled) lines_.push_back({a, b, color, seconds});
}

void DebugLines::AddRay(Vector3 origin, Vector3 direction, Color color, float seconds) {
  AddLine(origin, origin + direction, color, seconds);
}

void DebugLines::AddBox(Vector3 c, Vector3 h, const Quaternion& r, Color color, float seconds) {
  Vector3 p[8];
  // Bits 0, 1 and 2 of i pick the sign along x, y and z: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p[i] = c + r * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // The two corners of an edge differ in exactly one bit, so each group of four runs along one
  // axis.
  static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (auto& e : edges) AddLine(p[e[0]], p[e[1]], color, seconds);
}

void DebugLines::AddSphere(Vector3 c, float radius, Color color, float seconds) {
  constexpr int kSegments = 24;
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kSegments; ++i) {
      // Steps of 15 degrees, giving 72 lines for the three circles.
      float a0 = 2 * kPi * float(i) / kSegments, a1 = 2 * kPi * float(i + 1) / kSegments;
      auto at = [&](float a) {
        float s = std::sin(a) * radius, co = std::cos(a) * radius;
        if (axis == 0) return c + Vector3(0, s, co);
        if (axis == 1) return c + Vector3(s, 0, co);
        return c + Vector3(s, co, 0);
      };
      AddLine(at(a0), at(a1), color, seconds);
    }
}

void DebugLines::AddCross(Vector3 p, float size, Color color, float seconds) {
  float h = size * 0.5f;
  AddLine(p - Vector3(h, 0, 0), p + Vector3(h, 0, 0), color, seconds);
  AddLine(p - Vector3(0, h, 0), p + Vector3(0, h, 0), color, seconds);
  AddLine(p - Vector3(0, 0, h), p + Vector3(0, 0, h), color, seconds);
}

void DebugLines::Age(float seconds) {
  // A line of 0.05 seconds aged by 0.02 goes to 0.03, then 0.01, and is removed on the third call.
  for (auto& l : lines_) l.secondsLeft -= seconds;
  std::erase_if(lines_, [](const Line& l) { return l.secondsLeft <= 0; });
}

}  // namespace engine
