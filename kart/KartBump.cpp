/*
 * Turns the start of a contact with another kart into one push away from it, scaled by the impact
 * speed. OnCreate finds the body and the kart and sizes the contact buffer; without a kart or with
 * an empty buffer, OnContactBegin does nothing.
 */
#include "kart/KartBump.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Vector3;

void KartBump::OnCreate() {
  tr = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  kart = GetComponent<Kart>();
  if (!kart) {
    engine::LogError(
        "kart", "KartBump on \"" + Object().name + "\" needs a Kart on the same object; it will do nothing");
    return;
  }
  collisionContacts.assign(size_t(std::max(0, kart->maxCollisionContactPoints)), engine::ContactPoint{});
}

void KartBump::OnContactBegin(const engine::Collision& col) {
  if (!kart || collisionContacts.empty()) return;
  int n = col.GetContacts(collisionContacts.data(), int(collisionContacts.size()));
  for (int i = 0; i < n; ++i) {
    const engine::ContactPoint& c = collisionContacts[size_t(i)];
    if (!c.otherCollider || !c.otherCollider->Object().GetComponentInParent<Kart>()) continue;
    Vector3 d = (tr->Position() - c.otherCollider->GetTransform().Position()).Normalized();
    Bump(d * col.relativeVelocity.Magnitude());
    return;
  }
}

void KartBump::Bump(Vector3 force) {
  if (!kart || !rb) return;
  // With the default values a 1 m/s impact is raised to 2 and an 8 m/s one cut to 5. The
  // projection comes after the clamp and drops the part along upDir.
  float m = engine::math::Clamp(force.Magnitude() * bumpFactor, minBumpMagnitude, maxBumpMagnitude);
  Vector3 push = Vector3::ProjectOnPlane(force.Normalized() * m, kart->upDir);
  rb->AddForce(push, engine::ForceMode::VelocityChange);
}

}  // namespace Skidpan
