#include "content/race_scene/RaceLevels.h"

#include <vector>

#include "content/items/ItemRig.h"
#include "content/levels/Levels.h"
#include "content/track/Track.h"
#include "content/track_scene/TrackScene.h"
#include "drivers/BasicWaypoint.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace content {

namespace {
constexpr float kRideHeight = 0.5f;   // m above the road, as the track's own grid
constexpr float kPastTheLine = 4.0f;  // m from the line to the last grid slot: clear of the finish trigger

// Grid slot k (0 = pole) just past the line: the pole furthest ahead.
void PlaceGrid(const track::TrackData& data, track::TrackObjects& level) {
  const track::CentreLine& line = *data.line;
  const auto& st = data.source->start;
  engine::Transform* slots[4] = {};
  int ai = 0;
  for (int k = 0; k < 4; ++k) {
    engine::SceneObject* o = k == st.playerSlot ? level.playerSpawn : level.aiSpawns[ai++];
    slots[k] = o ? &o->GetTransform() : nullptr;
  }
  for (int k = 0; k < 4; ++k) {
    if (!slots[k]) continue;
    const track::RoadSample s = line.At(kPastTheLine + st.slotGap * float(3 - k));
    const float offset = (k % 2 == 0 ? -0.5f : 0.5f) * st.columnSpacing;
    slots[k]->SetPosition(s.Across(offset) + s.up * kRideHeight);
    slots[k]->SetRotation(engine::Quaternion::LookRotation(s.FlatForward(), engine::Vector3::Up()));
  }
}

// The route's first waypoint becomes the first one ahead of the whole grid, so
// no kart starts with its target behind it.
void StartRouteAheadOfGrid(const track::TrackData& data, track::TrackObjects& level) {
  if (!level.route || data.waypoints.empty()) return;
  const auto& st = data.source->start;
  const float pole = kPastTheLine + st.slotGap * 3.0f;
  size_t first = 0;
  while (first < data.waypoints.size() && data.waypoints[first].distance < pole + 6.0f) ++first;
  if (first >= data.waypoints.size()) return;
  engine::Transform& route = level.route->GetTransform();
  for (size_t i = 0; i < first && !route.Children().empty(); ++i) {
    engine::Transform* c = route.Children().front();
    c->SetParent(nullptr);
    c->SetParent(&route);  // to the end of the chain's child list; the loop's links stay
  }
}
}  // namespace

bool BuildRaceLevel(engine::Scene& scene, int index, Level_Info& slot, const RaceLevelOptions& options) {
  // The level in its environment variant's ground colours and props.
  track::TrackResult built = levels::LoadLevel(options.assetsDir, index, options.visuals);
  if (!built.ok()) {
    engine::LogError("race", "cannot load level " + std::to_string(index) + ":\n" + track::JoinMessages(built.errors));
    return false;
  }
  auto data = std::make_shared<const track::TrackData>(std::move(*built.data));
  track::TrackSceneOptions o;
  o.rootName = "Track" + std::to_string(index);
  o.visuals = options.visuals;
  track::TrackObjects level = track::BuildTrackScene(scene, data, o);
  PlaceGrid(*data, level);
  StartRouteAheadOfGrid(*data, level);
  if (options.items) {
    items::ItemRigOptions io;
    io.visuals = options.visuals;
    io.worldFloor = items::WorldFloorBelow(*data);
    items::AttachItemBoxes(level, *data, *options.items, io);
  }

  // The track's children move under the level's own root, in order, so the
  // route is its first child; the track root itself (its data) goes last.
  engine::Transform& root = slot.GetTransform();
  engine::Transform& trackRoot = level.root->GetTransform();
  std::vector<engine::Transform*> children = trackRoot.Children();
  for (engine::Transform* c : children) c->SetParent(&root);
  trackRoot.SetParent(&root);
  slot.playerSpawnpoint = level.info->playerSpawnpoint;
  slot.AiSpwanPoint1 = level.info->AiSpwanPoint1;
  slot.AiSpwanPoint2 = level.info->AiSpwanPoint2;
  slot.AiSpwanPoint3 = level.info->AiSpwanPoint3;
  slot.chkpointholder = level.info->chkpointholder;
  return true;
}

}  // namespace content
