/*
 * Paints a top-down map of a track on the CPU. DrawLevelPicture fits the centre line into the
 * picture, then works in two passes: the first stores, for each pixel near the road, the signed
 * distance to the road's edge and the road's relative height; the second turns those two buffers
 * into ground, shadow, rim and road colours. The start line is stamped on last, over the finished
 * road. LevelPicture loads a level's file and either hands its track to that routine or fills a
 * plain picture and reports the errors.
 */
#include "content/levels/LevelPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/track/Track.h"

namespace content::levels {

namespace {

using engine::Color;

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb FromColor(const Color& c) { return {c.r, c.g, c.b}; }
Rgb FromTrack(const track::Color& c) { return {c.r, c.g, c.b}; }

// Clamps first, so colours pushed outside 0..1 can't wrap round, and the added 0.5 rounds to
// nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Does no bounds check of its own; the loops that call it keep x and y inside the bitmap.
void Put(engine::Bitmap& b, int x, int y, Rgb c) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = Byte(c.r);
  p[1] = Byte(c.g);
  p[2] = Byte(c.b);
  p[3] = 255;
}

// Distance from p to the segment a-b, and where along it (0..1) the nearest point lies.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float& t) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // Two samples at the same spot would divide by zero; t is then 0 and the distance is taken to a.
  t = len2 > 1e-9f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  float cx = ax + dx * t - px, cy = ay + dy * t - py;
  return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

engine::Bitmap DrawLevelPicture(const track::CentreLine& line, const environment::EnvironmentVariant& env, int width,
                                int height) {
  width = std::clamp(width, 16, 1024);
  height = std::clamp(height, 16, 1024);
  engine::Bitmap out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);

  const Rgb ground = FromColor(env.minimapGround);
  const auto& samples = line.Samples();
  // One sample makes no segment, and none would leave the extents at their starting extremes, so
  // the answer is bare ground.
  if (samples.size() < 2) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Put(out, x, y, ground);
    return out;
  }

  // Fit the road's extent (with its width) into the picture, keeping the aspect.
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
  float minY = minX, maxY = -minX;
  for (const track::RoadSample& s : samples) {
    // Half the width is added on both axes whatever the road's heading, so the box may be slightly
    // too large but never cuts the road.
    float hw = s.width * 0.5f;
    minX = std::min(minX, s.centre.x - hw);
    maxX = std::max(maxX, s.centre.x + hw);
    minZ = std::min(minZ, s.centre.z - hw);
    maxZ = std::max(maxZ, s.centre.z + hw);
    minY = std::min(minY, s.centre.y);
    maxY = std::max(maxY, s.centre.y);
  }
  const float margin = 0.08f * static_cast<float>(std::min(width, height));
  // Pixels per metre, from the tighter axis. A 300 x 200 m track in a 320 x 200 picture has a
  // 16-pixel margin: 288/300 = 0.96 against 168/200 = 0.84, so 0.84 is used and ox becomes 34, oy
  // 16. The floor of 1 m avoids dividing by zero.
  const float scale = std::min((static_cast<float>(width) - 2 * margin) / std::max(maxX - minX, 1.0f),
                               (static_cast<float>(height) - 2 * margin) / std::max(maxZ - minZ, 1.0f));
  const float ox = 0.5f * (static_cast<float>(width) - (maxX - minX) * scale);
  const float oy = 0.5f * (static_cast<float>(height) - (maxZ - minZ) * scale);
  auto toX = [&](float x) { return ox + (x - minX) * scale; };
  auto toY = [&](float z) { return oy + (maxZ - z) * scale; };

  // Signed distance (pixels) to the road's edge at every pixel, negative on the
  // road, and the road's height there (0..1 of the track's range).
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Pixels that no segment reaches keep the huge distance, which the second pass reads as neither
  // road nor shadow.
  std::vector<float> edge(count, 1e9f), lift(count, 0.0f);
  // The 0.5 m floor avoids a zero division on a flat track and keeps tiny bumps from using the
  // whole brightness range.
  const float heightRange = std::max(maxY - minY, 0.5f);
  const float shadowReach = 4.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const track::RoadSample& a = samples[i];
    // The index wraps, so the last sample joins the first and the lap closes.
    const track::RoadSample& b = samples[(i + 1) % samples.size()];
    float ax = toX(a.centre.x), ay = toY(a.centre.z), bx = toX(b.centre.x), by = toY(b.centre.z);
    // At least 1.5 pixels each side, so the road stays visible on a large track in a small
    // picture.
    float hwA = std::max(a.width * 0.5f * scale, 1.5f), hwB = std::max(b.width * 0.5f * scale, 1.5f);
    // Only this box around the segment is scanned. It must cover the road and the full shadow
    // fade, or the shadow would be cut off at the box's edge.
    float reach = std::max(hwA, hwB) + shadowReach + 2;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - reach)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
    float liftA = (a.centre.y - minY) / heightRange, liftB = (b.centre.y - minY) / heightRange;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float t;
        float d = SegmentDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, ax, ay, bx, by, t);
        float sd = d - (hwA + (hwB - hwA) * t);
        size_t k = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        // The smallest distance wins, which merges overlapping segments into one band without
        // seams. Where the road crosses itself, the height comes from the segment the pixel lies
        // deepest in, not from the higher one.
        if (sd < edge[k]) {
          edge[k] = sd;
          lift[k] = liftA + (liftB - liftA) * t;
        }
      }
  }

  const Rgb road = FromTrack(track::RoadDef{}.color);
  const Rgb rim = Mix(FromTrack(env.kerbAlt), {1, 1, 1}, 0.3f);
  const float rimWidth = std::max(1.0f, 0.9f * scale);
  const int sx = 2, sy = 3;  // shadow offset, pixels (light from the top left)
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Ground: the variant's colour, a little darker towards the corners.
      float u = (static_cast<float>(x) / static_cast<float>(width) - 0.5f) * 2;
      float v = (static_cast<float>(y) / static_cast<float>(height) - 0.5f) * 2;
      Rgb c = Scale(ground, 1.0f - 0.12f * (u * u + v * v) * 0.5f);
      // The shadow is found by looking back up-left: a pixel is darkened when the one 2 left and 3
      // up is on or near the road. On the road shade is 1 and the ground drops to 65 %; 1 pixel
      // outside it is 0.75, and at 4 it is gone.
      int qx = x - sx, qy = y - sy;
      if (qx >= 0 && qy >= 0) {
        float s = edge[static_cast<size_t>(qy) * static_cast<size_t>(width) + static_cast<size_t>(qx)];
        float shade = std::clamp(1.0f - s / shadowReach, 0.0f, 1.0f);
        c = Scale(c, 1.0f - 0.35f * shade);
      }
      size_t k = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      float sd = edge[k];
      // The band from -0.5 to 0.5 smooths the edge: at 0 the road covers half the pixel, from -0.5
      // inwards all of it.
      if (sd < 0.5f) {
        Rgb surface = Mix(road, {0.62f, 0.63f, 0.66f}, lift[k] * 0.6f);
        // A light rim along the edge, then the road; both blend into what is under them.
        Rgb top = Mix(surface, rim, std::clamp(sd + rimWidth + 0.5f, 0.0f, 1.0f));
        c = Mix(c, top, std::clamp(0.5f - sd, 0.0f, 1.0f));
      }
      Put(out, x, y, c);
    }

  // The start line: a chequered strip across the road at distance 0.
  const track::RoadSample& s0 = samples.front();
  float fx = s0.forward.x, fz = s0.forward.z;
  float fl = std::sqrt(fx * fx + fz * fz);
  if (fl > 1e-4f) {
    fx /= fl;
    fz /= fl;
    float half = s0.width * 0.5f * scale, depth = std::max(2.0f, 2.5f * scale);
    float cx = toX(s0.centre.x), cy = toY(s0.centre.z);
    // Picture axes: +x right, +y down (z up); forward on screen is (fx, -fz).
    float ux = fx, uy = -fz;       // along the road
    float rx = -uy, ry = ux;       // across it
    // The strip may lie at any angle, so the scanned square reaches half its width plus its full
    // depth; the test on along and across then trims it.
    int r = static_cast<int>(std::ceil(half + depth)) + 1;
    float cell = std::max(1.0f, (2 * half) / 6);
    for (int y = std::max(0, static_cast<int>(cy) - r); y <= std::min(height - 1, static_cast<int>(cy) + r); ++y)
      for (int x = std::max(0, static_cast<int>(cx) - r); x <= std::min(width - 1, static_cast<int>(cx) + r); ++x) {
        float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        float along = dx * ux + dy * uy, across = dx * rx + dy * ry;
        if (std::abs(along) > depth * 0.5f || std::abs(across) > half) continue;
        // Six columns across and two rows along. The row term is 0 behind the line and 1 ahead of
        // it, so in the first column the rear cell sums to 0 (light) and the front one to 1
        // (dark). Both terms start at 0, which keeps i % 2 from going negative.
        int i = static_cast<int>(std::floor((across + half) / cell)) + static_cast<int>(std::floor(along / (depth * 0.5f) + 1));
        Put(out, x, y, i % 2 ? Rgb{0.1f, 0.1f, 0.1f} : Rgb{0.97f, 0.97f, 0.97f});
      }
  }
  return out;
}

bool LevelPicture(const std::filesystem::path& assetsRoot, int level, int width, int height, engine::Bitmap& out,
                  std::string& error) {
  const environment::EnvironmentVariant& env = environment::GetEnvironment(environment::EnvironmentOfLevel(level));
  track::TrackFileResult file = track::LoadTrackFile(track::LevelPath(assetsRoot, level));
  if (!file.ok()) {
    error = track::JoinMessages(file.errors);
    // A plain, darker ground picture stands in for the broken level.
    width = std::clamp(width, 16, 1024);
    // Same limits as DrawLevelPicture, so a broken level's picture has the size a good one would.
    height = std::clamp(height, 16, 1024);
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    const Rgb dim = Scale(FromColor(env.minimapGround), 0.45f);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Put(out, x, y, dim);
    return false;
  }
  out = DrawLevelPicture(track::CentreLine(*file.track), env, width, height);
  return true;
}

}  // namespace content::levels
