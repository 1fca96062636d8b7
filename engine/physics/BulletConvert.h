/*
 * Converts vectors, rotations and poses between the engine's and Bullet's types, casting to float
 * on the way back because Bullet's scalar may be built as double.
 */
#pragma once
// Conversions between engine math and Bullet math (internal to engine/physics).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine::bt {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
// Normalises the rotation itself, so callers may pass one that has drifted from unit length.
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q.Normalized()), ToBt(p)); }

}  // namespace engine::bt
