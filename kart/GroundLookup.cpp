/*
 * Sorts colliders into wall, surface and terrain through a small cache of recent answers. A
 * look-up tries the last entry used, then the others, and on a miss overwrites entries in turn.
 * The returned reference points into the cache, so a later miss can change it; copy what must
 * last.
 */
#include "kart/GroundLookup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "kart/GroundSurface.h"
#include "kart/Markers.h"
#include "kart/TerrainSurface.h"

namespace Skidpan {

namespace {

// A null wall or surface passes, so an answer of "none" is reused as well.
bool StillThere(const GroundKinds& k) {
  return !(k.wall && k.wall->IsDestroyed()) && !(k.surface && k.surface->IsDestroyed());
}

}  // namespace

const GroundKinds& GroundLookup::Of(const engine::Collider& c) {
  const engine::SceneObject& o = c.Object();
  const uint64_t version = o.GetScene().ComponentsVersion();
  // Ray after ray meets the same collider: the last answer is looked at first.
  if (Entry& last = entries_[size_t(last_)]; last.collider == &c && last.version == version && StillThere(last.kinds))
    return last.kinds;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // The version is compared first, so StillThere follows the pointers only while no component
    // has been swept.
    if (e.collider == &c && e.version == version && StillThere(e.kinds)) {
      last_ = int(i);
      return e.kinds;
    }
  }
  last_ = next_;
  Entry& e = entries_[size_t(next_)];
  next_ = (next_ + 1) % int(entries_.size());
  e.collider = &c;
  e.version = version;
  e.kinds.wall = o.GetComponent<Wall>();
  e.kinds.surface = o.GetComponent<GroundSurface>();
  e.kinds.terrain = dynamic_cast<TerrainSurface*>(e.kinds.surface);
  return e.kinds;
}

}  // namespace Skidpan
