#pragma once
// Wall tests: interchangeable strategies that decide whether a contact touched a
// wall, by the contact normal, the other object's layer, its tag, or a Wall
// marker up its parent chain. Used by karts and spawned projectiles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace Skidpan {

// Built for one wall test and dropped: the tag is a view of the caller's string,
// so building props for every contact of every physics step allocates nothing.
struct WallCollisionProps {
  engine::ContactPoint contact{};
  engine::Vector3 upDir{};
  float dotLimit = 0;
  engine::LayerMask mask = 0;
  std::string_view tag;

  WallCollisionProps() = default;
  WallCollisionProps(const engine::ContactPoint& cp, engine::Vector3 up, float dot, engine::LayerMask lm,
                     std::string_view t)
      : contact(cp), upDir(up), dotLimit(dot), mask(lm), tag(t) {}
};

class WallCollision {
 public:
  enum class CollisionType : int32_t { Normal = 0, Layer = 1, Tag = 2, Component = 3 };
  virtual ~WallCollision() = default;
  virtual bool WallTest(const WallCollisionProps& props) const = 0;
  // Layer, Tag and Component give their tests; Normal and any other value the normal test.
  static std::unique_ptr<WallCollision> CreateFromType(CollisionType colType);
};

// |dot(normal, up)| < dotLimit.
class NormalWallCollision : public WallCollision {
 public:
  bool WallTest(const WallCollisionProps& props) const override;
};
// The other collider's object layer is in the mask.
class LayerWallCollision : public WallCollision {
 public:
  bool WallTest(const WallCollisionProps& props) const override;
};
// The other collider's object has the tag; an empty tag logs a warning and is no wall.
class TagWallCollision : public WallCollision {
 public:
  bool WallTest(const WallCollisionProps& props) const override;
};
// The other collider's object or an ancestor carries a Wall marker.
class ComponentWallCollision : public WallCollision {
 public:
  bool WallTest(const WallCollisionProps& props) const override;
};

// How a kart or projectile recognises walls (a tuning value).
struct WallDetectProps {
  WallCollision::CollisionType wallDetectionType = WallCollision::CollisionType::Normal;
  float wallDotLimit = 0.5f;
  engine::LayerMask wallMask = 1;
  std::string wallTag;

  WallDetectProps() = default;
  WallDetectProps(WallCollision::CollisionType detectionType, float dotLimit, engine::LayerMask mask,
                  std::string tag)
      : wallDetectionType(detectionType), wallDotLimit(dotLimit), wallMask(mask), wallTag(std::move(tag)) {}
  static WallDetectProps Default() { return {WallCollision::CollisionType::Normal, 0.5f, 1, ""}; }
  bool operator==(const WallDetectProps&) const = default;
};

}  // namespace Skidpan
