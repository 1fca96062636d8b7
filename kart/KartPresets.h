#pragma once
// The ten tuning preset records of a kart (dimensions, speed, steering,
// suspension, wheels, jump, gravity, drift, boost, walls). Each record holds
// the fields of one list of KartTuning.h, with the Kart field's name, type and
// class default; the same list drives the struct, the copies and the ranges.
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "kart/Kart.h"
#include "kart/WallCollision.h"

namespace Skidpan {

// clang-format off
#define SKIDPAN_PRESET_VISIT_FIELD(type, name, def, lo, hi) f(#name, p.name, k.name);
#define SKIDPAN_PRESET_VISIT_OWN_FIELD(type, name, def, lo, hi) f(#name, p.name);
#define SKIDPAN_PRESET_VISIT_RANGED_FIELD(type, name, def, lo, hi) f(#name, p.name, double(lo), double(hi));

// Declares a preset struct; Visit(p, kart, f) calls f(name, presetField,
// kartField), VisitFields(p, f) calls f(name, presetField) and VisitRanged(p, f)
// calls f(name, presetField, lo, hi), in declaration order.
#define SKIDPAN_DECLARE_PRESET(Name, FIELDS, fileStem)                           \
  struct Name {                                                                  \
    FIELDS(SKIDPAN_TUNING_DECLARE_FIELD)                                         \
    static constexpr const char* kFileStem = fileStem;                           \
    template <class P, class K, class Fn>                                        \
    static void Visit(P& p, K& k, Fn&& f) {                                      \
      FIELDS(SKIDPAN_PRESET_VISIT_FIELD)                                         \
    }                                                                            \
    template <class P, class Fn>                                                 \
    static void VisitFields(P& p, Fn&& f) {                                      \
      FIELDS(SKIDPAN_PRESET_VISIT_OWN_FIELD)                                     \
    }                                                                            \
    template <class P, class Fn>                                                 \
    static void VisitRanged(P& p, Fn&& f) {                                      \
      FIELDS(SKIDPAN_PRESET_VISIT_RANGED_FIELD)                                  \
    }                                                                            \
  };

SKIDPAN_DECLARE_PRESET(KartDimensionsPreset, SKIDPAN_DIMENSIONS_FIELDS, "dimensions")
SKIDPAN_DECLARE_PRESET(KartSpeedPreset, SKIDPAN_SPEED_FIELDS, "speed")
SKIDPAN_DECLARE_PRESET(KartSteerPreset, SKIDPAN_STEER_FIELDS, "steer")
SKIDPAN_DECLARE_PRESET(KartSuspensionPreset, SKIDPAN_SUSPENSION_FIELDS, "suspension")
SKIDPAN_DECLARE_PRESET(KartWheelsPreset, SKIDPAN_WHEELS_FIELDS, "wheels")
SKIDPAN_DECLARE_PRESET(KartJumpPreset, SKIDPAN_JUMP_FIELDS, "jump")
SKIDPAN_DECLARE_PRESET(KartGravityPreset, SKIDPAN_GRAVITY_FIELDS, "gravity")
SKIDPAN_DECLARE_PRESET(KartDriftPreset, SKIDPAN_DRIFT_FIELDS, "drift")
SKIDPAN_DECLARE_PRESET(KartBoostPreset, SKIDPAN_BOOST_FIELDS, "boost")
SKIDPAN_DECLARE_PRESET(KartWallsPreset, SKIDPAN_WALLS_FIELDS, "walls")
// clang-format on

}  // namespace Skidpan
