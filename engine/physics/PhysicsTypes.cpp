/*
 * Bounds-checked reads of a collision's borrowed contact array, by copy or by reference.
 */
#include "engine/physics/PhysicsTypes.h"

namespace engine {

int Collision::GetContacts(ContactPoint* buffer, int capacity) const {
  if (!buffer || capacity <= 0 || !contacts) return 0;
  int n = contactCount < capacity ? contactCount : capacity;
  for (int i = 0; i < n; ++i) buffer[i] = contacts[i];
  return n;
}

const ContactPoint& Collision::GetContact(int i) const {
  // Static, so the reference returned for a bad index or null contacts outlives the call.
  static const ContactPoint empty{};
  if (!contacts || i < 0 || i >= contactCount) return empty;
  return contacts[i];
}

}  // namespace engine
