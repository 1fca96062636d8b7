#include "kart/GroundLookup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "kart/GroundSurface.h"
#include "kart/Markers.h"
#include "kart/TerrainSurface.h"

namespace Skidpan {

namespace {

bool StillThere(const GroundKinds& k) {
  return !(k.wall && k.wall->IsDestroyed()) && !(k.surface && k.surface->IsDestroyed());
}

}  // namespace

const GroundKinds& GroundLookup::Of(const engine::Collider& c) {
  const engine::SceneObject& o = c.Object();
  const uint64_t version = o.GetScene().ComponentsVersion();
  for (Entry& e : entries_)
    if (e.collider == &c && e.version == version && StillThere(e.kinds)) return e.kinds;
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
