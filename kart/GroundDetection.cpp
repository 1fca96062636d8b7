// Ground detection: wheel probes, kart rays, corner rays, the smoothed ground
// normal, moving ground, the gravity direction and the nearest-surface search.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;
namespace math = engine::math;

void Kart::ClearGroundHits() {
  for (auto& h : groundHits) h = RaycastHit{};
}

bool Kart::EvaluateGroundHits(const std::vector<RaycastHit>& hits, RaycastHit& hit) const {
  hit = RaycastHit{};
  bool kept = false;
  for (const RaycastHit& h : hits) {
    if (!h.collider) continue;
    if (tr && h.transform && h.transform->IsChildOf(*tr)) continue;
    // A wall is never ground: a wheel that touches its face or top must not
    // turn the kart up it, or a kart pressed against it at speed rides over.
    if (groundLookup.Of(*h.collider).wall) continue;
    if (!kept || h.distance < hit.distance) {
      hit = h;
      kept = true;
    }
  }
  return kept;
}

int Kart::CastRay(Vector3 origin, Vector3 dir, float length) {
  ClearGroundHits();
  if (!physics || groundHits.empty()) return 0;
  return physics->Raycast(groundRegion, origin, dir, length, groundHits.data(), int(groundHits.size()));
}

void Kart::KeepProbe(int wheel, float length, int count) {
  const size_t n = groundHits.size();
  if (size_t(wheel) >= probeRays.size() || probeHits.size() < probeRays.size() * n) return;
  ProbeRay& r = probeRays[size_t(wheel)];
  r.length = length;
  r.count = count;
  r.kept = true;
  std::copy(groundHits.begin(), groundHits.end(), probeHits.begin() + std::ptrdiff_t(size_t(wheel) * n));
}

int Kart::ProbeAgain(int wheel, Vector3 origin, Vector3 dir, float length) {
  if (size_t(wheel) >= probeRays.size()) return -1;
  ProbeRay& r = probeRays[size_t(wheel)];
  if (!r.kept || std::memcmp(&r.origin, &origin, sizeof origin) != 0 || std::memcmp(&r.dir, &dir, sizeof dir) != 0 ||
      std::memcmp(&r.length, &length, sizeof length) != 0)
    return -1;
  r.kept = false;  // this step's only
  const size_t n = groundHits.size();
  std::copy_n(probeHits.begin() + std::ptrdiff_t(size_t(wheel) * n), n, groundHits.begin());
  return r.count;
}

void Kart::GatherGroundRegion(int firstWheel, int lastWheel) {
  if (!physics) return;
  // The box around every ray this step may cast: the wheel probes, the kart
  // rays and the corner rays. Objects are looked up in the broadphase once for
  // all of them (a ray outside the box still gets a whole-world query).
  Vector3 lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::infinity()};
  Vector3 hi = -lo;
  // The ray directions are unit length; the margin below covers their rounding.
  auto grow = [&](Vector3 p) {
    lo.x = p.x < lo.x ? p.x : lo.x;
    lo.y = p.y < lo.y ? p.y : lo.y;
    lo.z = p.z < lo.z ? p.z : lo.z;
    hi.x = p.x > hi.x ? p.x : hi.x;
    hi.y = p.y > hi.y ? p.y : hi.y;
    hi.z = p.z > hi.z ? p.z : hi.z;
  };
  auto add = [&](Vector3 origin, Vector3 dir, float length) {
    grow(origin);
    if (length > 0) grow(origin + dir * length);
  };
  for (int i = firstWheel; i < lastWheel; ++i) {
    const KartWheel& w = *wheels[size_t(i)];
    const ProbeRay& r = probeRays[size_t(i)];
    add(r.origin, r.dir, w.suspensionDistance);
    if (size_t(i) < stableWheelPoints.size()) add(r.kartOrigin, -upDir, w.suspensionDistance);
  }
  for (const Vector3& c : cornerCastPoints) add(c, -upDir, cornerCastDistance);
  // Walls are never ground: their meshes need not be walked by these rays.
  groundRegion.leaveOut = [](const engine::Collider& c, void* kart) {
    return static_cast<Kart*>(kart)->groundLookup.Of(c).wall != nullptr;
  };
  groundRegion.leaveOutContext = this;
  // Gathered a little wider than this step needs, the region serves the next
  // few steps too while the kart stays inside it and nothing changes there.
  groundRegion.reach = 1.0f;
  groundRegion.callerVersion = GetScene().ComponentsVersion();
  const Vector3 margin{0.02f, 0.02f, 0.02f};
  physics->GatherRegion(lo - margin, hi + margin, wheelCastMask, engine::TriggerRule::Ignore, groundRegion);
}

void Kart::GroundCheck() {
  engine::Transform& rot = *rotator;
  const int wheelCount = int(wheels.size());
  if (curWheelCast >= wheelCount || curWheelCast < 0) curWheelCast = 0;

  // 1. Reset (the per-wheel ray buffers follow the wheels if they were changed).
  if (probeRays.size() != wheels.size() || probeHits.size() != wheels.size() * groundHits.size()) {
    probeRays.assign(wheels.size(), ProbeRay{});
    probeHits.assign(wheels.size() * groundHits.size(), RaycastHit{});
  }
  for (ProbeRay& r : probeRays) r.kept = false;
  rawGroundNormal = Vector3{};
  compression = 0;
  maxGroundFriction = 1;
  maxGroundSpeed = 1;

  // 2. Corner points (front-right, front-left, back-left, back-right).
  {
    const Vector3 s = cornerCastSize, o = cornerCastOffset;
    cornerCastPoints[0] = rot.TransformPoint({o.x + s.x / 2, o.y + s.y, o.z + s.z / 2});
    cornerCastPoints[1] = rot.TransformPoint({o.x - s.x / 2, o.y + s.y, o.z + s.z / 2});
    cornerCastPoints[2] = rot.TransformPoint({o.x - s.x / 2, o.y + s.y, o.z - s.z / 2});
    cornerCastPoints[3] = rot.TransformPoint({o.x + s.x / 2, o.y + s.y, o.z - s.z / 2});
  }

  // 3. Flag reset (kept in the one-per-step modes until the probe that set them repeats).
  if (!(oneWheelCastPerFrame && curWheelCast != lastGroundedWheel)) grounded = false;
  if (!(oneCornerCastPerFrame && curCornerCast != lastGroundedCorner)) airGrounded = false;

  const int first = oneWheelCastPerFrame ? curWheelCast : 0;
  const int last = oneWheelCastPerFrame ? curWheelCast + 1 : wheelCount;
  const Vector3 bodyVel = BodyVelocity();
  // Each wheel's probe and kart ray, worked out once for the region and the casts.
  for (int i = first; i < last; ++i) {
    const engine::Transform& wt = wheels[size_t(i)]->GetTransform();
    ProbeRay& r = probeRays[size_t(i)];
    r.origin = wt.Position();
    r.dir = -wt.Up();
    r.kartOrigin = rot.TransformPoint(size_t(i) < stableWheelPoints.size() ? stableWheelPoints[size_t(i)] : Vector3{});
  }
  GatherGroundRegion(first, last);

  // 4. Wheel probes.
  for (int i = first; i < last; ++i) {
    KartWheel& w = *wheels[size_t(i)];
    engine::Transform& wt = w.GetTransform();
    const ProbeRay& ray = probeRays[size_t(i)];
    int n = CastRay(ray.origin, ray.dir, w.suspensionDistance);
    KeepProbe(i, w.suspensionDistance, n);
    RaycastHit hit;
    GroundKinds kinds;
    if (n > 0 && EvaluateGroundHits(groundHits, hit)) {
      w.grounded = true;
      w.localVel = wt.InverseTransformDirection(bodyVel);
      w.SetContactPoint(hit.point);
      w.contactNormal = hit.normal;
      w.contactTr = hit.transform;
      w.contactDistance = hit.distance;
      if (hit.rigidbody)
        w.localVel -= wt.InverseTransformDirection(hit.rigidbody->PointVelocity(wt.Position()));
      kinds = hit.collider ? groundLookup.Of(*hit.collider) : GroundKinds{};
    } else {
      w.grounded = false;
    }
    w.SetSurface(kinds.surface, kinds.terrain);
  }

  // 5. Ground motion reset.
  groundVel = Vector3{};
  groundAngVel = Vector3{};

  // 6. Kart rays from the stable wheel points.
  int counted = 0;
  bool anySurface = false;
  float bestFriction = 0, bestSpeed = 0;
  for (int i = first; i < last; ++i) {
    KartWheel& w = *wheels[size_t(i)];
    // Often the very ray the wheel's probe cast (a wheel at rest under its
    // point): its answer is taken again rather than cast twice.
    const Vector3 origin = probeRays[size_t(i)].kartOrigin, down = -upDir;
    int n = ProbeAgain(i, origin, down, w.suspensionDistance);
    if (n < 0) n = CastRay(origin, down, w.suspensionDistance);
    RaycastHit hit;
    if (n > 0 && EvaluateGroundHits(groundHits, hit)) {
      grounded = true;
      ++counted;
      if (oneWheelCastPerFrame) {
        maxGroundFriction = w.surfaceFriction;
        maxGroundSpeed = w.surfaceSpeed;
        lastGroundedWheel = curWheelCast;
      } else if (!anySurface) {
        bestFriction = w.surfaceFriction;
        bestSpeed = w.surfaceSpeed;
        anySurface = true;
      } else {
        bestFriction = std::max(bestFriction, w.surfaceFriction);
        bestSpeed = std::max(bestSpeed, w.surfaceSpeed);
      }
      if (hit.rigidbody) {
        groundVel = hit.rigidbody->PointVelocity(rot.Position());
        groundAngVel = hit.rigidbody->AngularVelocity();
      }
      compression += math::Clamp(hit.distance / std::max(w.suspensionDistance, 0.01f), 0, 1);
      rawGroundNormal += hit.normal;
    }
    if (oneWheelCastPerFrame) curWheelCast = (curWheelCast + 1) % wheelCount;
  }
  if (!oneWheelCastPerFrame && anySurface) {
    maxGroundFriction = bestFriction;
    maxGroundSpeed = bestSpeed;
  }

  // 7. Velocity relative to the ground.
  localVel -= rot.InverseTransformDirection(groundVel);

  // 8. Mean extension.
  if (counted >= 2) compression = math::Clamp(compression / float(counted), 0, 1);

  // 9. Corner rays while no wheel touches.
  if (!grounded) {
    const int c0 = oneCornerCastPerFrame ? curCornerCast : 0;
    const int c1 = oneCornerCastPerFrame ? curCornerCast + 1 : 4;
    for (int c = c0; c < c1; ++c) {
      int n = CastRay(cornerCastPoints[c], -upDir, cornerCastDistance);
      RaycastHit hit;
      if (n > 0 && EvaluateGroundHits(groundHits, hit)) {
        airGrounded = true;
        rawGroundNormal += hit.normal;
        if (oneCornerCastPerFrame) lastGroundedCorner = curCornerCast;
      }
    }
    if (oneCornerCastPerFrame) curCornerCast = (curCornerCast + 1) % 4;
  }

  // 10. Raw normal.
  rawGroundNormal = rawGroundNormal.Normalized();

  // 11. Normal and gravity.
  if (grounded || airGrounded) {
    groundNormal = Vector3::Slerp(groundNormal, rawGroundNormal, groundNormalSmoothRate * stepDt);
    currentGravityDir = gravityIsGroundNormal ? groundNormal : gravityDir.Normalized();
  } else {
    groundNormal = upDir;
    switch (airGravityMode) {
      case GravityMode::Initial:
        currentGravityDir = gravityDir.Normalized();
        break;
      case GravityMode::NearestSurface:
        currentGravityDir = (rot.Position() - nearestSurfacePoint).Normalized();
        break;
      case GravityMode::LastSetDirection:
        break;
    }
  }
}

// ---------------------------------------------------------------- nearest-surface search

void Kart::SurfaceSearchUpkeep() {
  if (airGravityMode != GravityMode::NearestSurface || gravityCastsPerFrame == 0) {
    isGravityCasting = false;
  } else if (gravityCastsPerFrame >= 1 && !isGravityCasting) {
    isGravityCasting = true;
    if (gravityRoutine) StopRoutine(gravityRoutine);  // an old sweep that has not noticed the stop yet
    gravityRoutine = StartRoutine(EvaluateNearestSurfacePoint());
  }
}

bool Kart::SphereCast(Vector3 origin, Vector3 dir, RaycastHit& hit) {
  if (!physics) return false;
  if (!physics->SphereCast(origin, gravityCastRadius, dir, hit, gravityCastDistance, wheelCastMask,
                           engine::TriggerRule::Ignore))
    return false;
  // The kart's own colliders are no surface to fall towards.
  return !(tr && hit.transform && hit.transform->IsChildOf(*tr));
}

engine::Routine Kart::EvaluateNearestSurfacePoint() {
  // One sweep after another while the search is wanted; a new sweep begins where
  // the previous one ended, as if a fresh sequence had been started.
  for (;;) {
    if (!rotator || !isGravityCasting) co_return;
    while (grounded || airGrounded) {
      co_await engine::NextFrame();
      if (!rotator || !isGravityCasting) co_return;
    }
    const int L = gravityCastLayers, S = gravityCastSegments;
    Vector3 bestPoint = rotator->Position();
    float bestDistance = std::numeric_limits<float>::infinity();
    const float segmentStep = 2.0f * engine::kPi / float(std::max(S, 1));
    float segmentAngle = 0;
    const float layerStep = engine::kPi / float(std::max(L, 1));
    float layerAngle = layerStep - engine::kPi / 2;
    RaycastHit hit;
    bool waited = false;  // a sweep always yields at least once, whatever its tuning

    if (SphereCast(rotator->Position(), -rotator->Up(), hit) && hit.distance < bestDistance) {
      bestDistance = hit.distance;
      bestPoint = hit.point;
    }
    for (int i = 0; i <= L - 2; ++i) {
      for (int j = 0; j < S; ++j) {
        if (!rotator || !isGravityCasting) co_return;
        Vector3 local{std::sin(segmentAngle) * std::cos(layerAngle), std::sin(layerAngle),
                      std::cos(segmentAngle) * std::cos(layerAngle)};
        Vector3 d = rotator->TransformDirection(local);
        if (SphereCast(rotator->Position(), d, hit) && hit.distance < bestDistance) {
          bestDistance = hit.distance;
          bestPoint = hit.point;
        }
        segmentAngle += segmentStep;
        curGravityCasts += 1;
        if (curGravityCasts >= gravityCastsPerFrame) {
          curGravityCasts = 0;
          waited = true;
          co_await engine::NextPhysicsStep();
        }
      }
      layerAngle += layerStep;
    }
    if (!rotator || !isGravityCasting) co_return;
    if (SphereCast(rotator->Position(), rotator->Up(), hit) && hit.distance < bestDistance) {
      bestDistance = hit.distance;
      bestPoint = hit.point;
    }
    nearestSurfacePoint = bestPoint;
    // No ring (one layer, no segments) or more casts a step than a sweep holds:
    // the next sweep waits for the next step instead of spinning inside this one.
    if (!waited) {
      curGravityCasts = 0;
      co_await engine::NextPhysicsStep();
    }
  }
}

}  // namespace Skidpan
