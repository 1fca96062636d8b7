// The scene objects made from level00: the level record, the route and
// checkpoint chains, tags, and colliders that rays and karts meet.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/BasicWaypoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "kart/GroundSurface.h"
#include "kart/Markers.h"
#include "kart/TerrainSurface.h"
#include "TrackSceneWorld.h"

namespace content::track {
namespace {

using engine::Vector3;
using Skidpan::BasicWaypoint;
using testing::TrackWorld;

TEST(TrackScene, LevelRootCarriesTheLevelRecord) {
  TrackWorld t;
  Level_Info* info = t.objects.root->GetComponent<Level_Info>();
  ASSERT_NE(info, nullptr);
  // The references are asserted before the lines below follow them, so a missing one fails the
  // test instead of crashing it.
  ASSERT_TRUE(info->playerSpawnpoint);
  ASSERT_TRUE(info->AiSpwanPoint1 && info->AiSpwanPoint2 && info->AiSpwanPoint3);
  ASSERT_TRUE(info->chkpointholder);
  EXPECT_EQ(info->playerSpawnpoint->Position(), t.data->grid.player.position);
  EXPECT_EQ(info->AiSpwanPoint2->Position(), t.data->grid.ai[1].position);
  // Compares identity, not position: the record must point at the very holder object that the
  // scene returned.
  EXPECT_EQ(info->chkpointholder.Get(), &t.objects.checkpointHolder->GetTransform());
  ASSERT_NE(t.objects.root->GetComponent<TrackRoot>(), nullptr);
}

// Child order matters here: the route must be child 0 of the root, and its own child 0 must carry
// the first waypoint. Adding another object ahead of either one breaks this.
TEST(TrackScene, FirstChildOfTheFirstChildCarriesTheFirstWaypoint) {
  TrackWorld t;
  engine::Transform& root = t.objects.root->GetTransform();
  ASSERT_GT(root.ChildCount(), 0u);
  engine::Transform* route = root.Child(0);
  ASSERT_GT(route->ChildCount(), 0u);
  BasicWaypoint* first = route->Child(0)->Object().GetComponent<BasicWaypoint>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, t.objects.waypoints.front());
  // Following nextPoint visits every waypoint once, in child order, and comes back.
  BasicWaypoint* w = first;
  // Takes exactly as many steps as there are children. With three waypoints w goes 0, 1, 2 and is
  // back at 0 after the loop; a link that skips or returns early fails at the index where it
  // differs from the child.
  for (size_t i = 0; i < route->ChildCount(); ++i) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, route->Child(i)->Object().GetComponent<BasicWaypoint>()) << "waypoint " << i;
    EXPECT_EQ(w->Position(), t.data->waypoints[i].position);
    EXPECT_FLOAT_EQ(w->radius, t.data->waypoints[i].radius);
    w = w->nextPoint.Get();
  }
  EXPECT_EQ(w, first);
}

TEST(TrackScene, CheckpointsAreTaggedTriggersCarryingAWaypointChain) {
  TrackWorld t;
  engine::Transform& holder = t.objects.checkpointHolder->GetTransform();
  ASSERT_EQ(holder.ChildCount(), t.data->checkpoints.size());
  // Starting below zero lets a first checkpoint at distance 0 pass the strict comparison.
  float last = -1;
  for (size_t i = 0; i < holder.ChildCount(); ++i) {
    engine::SceneObject& c = holder.Child(i)->Object();
    EXPECT_EQ(c.tag, "checkpoint");
    auto* box = c.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    auto* w = c.GetComponent<BasicWaypoint>();
    ASSERT_NE(w, nullptr);
    // Distances must rise strictly in child order, so two checkpoints at the same distance fail.
    EXPECT_GT(w->distance, last);
    last = w->distance;
    // The remainder closes the chain: with 8 checkpoints, the one at index 7 must point to (7 + 1)
    // % 8 = 0.
    EXPECT_EQ(w->nextPoint.Get(), holder.Child((i + 1) % holder.ChildCount())->Object().GetComponent<BasicWaypoint>());
  }
  EXPECT_EQ(t.objects.finish->tag, "Finish");
  ASSERT_NE(t.objects.finish->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(t.objects.finish->GetComponent<engine::BoxCollider>()->isTrigger);
}

TEST(TrackScene, GroundRaysFindTheRoadUnderEveryWaypoint) {
  TrackWorld t;
  engine::RaycastHit hit;
  for (size_t i = 0; i < t.data->waypoints.size(); ++i) {
    Vector3 p = t.data->waypoints[i].position;
    // The ray starts 3 m above the waypoint and is 10 m long, so it reaches 7 m below it. The mask
    // 1u has only bit 0 set, which is layer 0.
    ASSERT_TRUE(t.Physics().Raycast(p + Vector3{0, 3, 0}, Vector3::Down(), hit, 10, 1u)) << "waypoint " << i;
    EXPECT_EQ(&hit.transform->Object(), t.objects.road) << "waypoint " << i;
    // Waypoints float half a metre over the road: one at height 2.5 needs a hit between 1.85 and
    // 2.15.
    EXPECT_NEAR(hit.point.y, p.y - 0.5f, 0.15f) << "waypoint " << i;
    EXPECT_GT(hit.normal.y, 0.9f);
    // The surface is looked up on the object of the collider that was hit, so it has to sit beside
    // that collider.
    auto* surface = hit.collider->Object().GetComponent<Skidpan::GroundSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->props, t.objects.Surface("road"));
  }
}

TEST(TrackScene, JustPastTheEdgeLieKerbsOrVerges) {
  TrackWorld t;
  engine::RaycastHit hit;
  int verges = 0, kerbs = 0;
  // Every fifth sample is enough to cover the whole lap, and both sides are tried at each.
  for (size_t i = 0; i < t.data->line->Count(); i += 5) {
    const RoadSample& s = t.data->line->Samples()[i];
    for (float side : {-1.0f, 1.0f}) {
      // One metre beyond the edge: on a road 10 m wide the points are 6 m either side of the
      // centre.
      Vector3 p = s.Across(side * (s.width * 0.5f + 1.0f));
      ASSERT_TRUE(t.Physics().Raycast(p + Vector3{0, 3, 0}, Vector3::Down(), hit, 10, 1u));
      engine::SceneObject& o = hit.transform->Object();
      if (&o == t.objects.verges) {
        ++verges;
        EXPECT_EQ(o.GetComponent<Skidpan::GroundSurface>()->props, t.objects.Surface("verge"));
      } else {
        // Whatever is not the verge object is counted as a kerb and must have the kerb surface, so
        // a ray that meets something else fails here and prints its name.
        ++kerbs;
        EXPECT_EQ(o.GetComponent<Skidpan::GroundSurface>()->props, t.objects.Surface("kerb")) << o.name;
      }
    }
  }
  // Both kinds have to turn up, otherwise a track with no kerbs or no verges would pass the loop.
  EXPECT_GT(verges, 20);
  EXPECT_GT(kerbs, 20);
}

TEST(TrackScene, OffTheRoadRaysFindPaintedTerrain) {
  TrackWorld t;
  engine::RaycastHit hit;
  auto* surface = t.objects.terrain->GetComponent<Skidpan::TerrainSurface>();
  ASSERT_NE(surface, nullptr);
  // One ground surface for each painted layer of the terrain.
  ASSERT_EQ(surface->groundSurfaces.size(), t.data->terrain.layers.size());
  int hits = 0;
  for (size_t i = 0; i < t.data->line->Count(); i += 25) {
    const RoadSample& s = t.data->line->Samples()[i];
    // Up crossed with the level forward direction gives a level right: forward along +z gives +x.
    // Bank and slope of the road therefore do not tilt the offset.
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
    Vector3 p = s.centre + flatRight * (s.width * 0.5f + 14);
    // On a 10 m road the point is 19 m from this stretch's centre. It is skipped if the route
    // finds it less than 15 m from a centre line.
    if (std::abs(t.data->line->Locate(p).offset) < s.width * 0.5f + 10) continue;  // near another stretch
    // Starting 30 m up with a length of 80 m, the ray covers ground from 30 m above the road's
    // centre to 50 m below it.
    ASSERT_TRUE(t.Physics().Raycast(p + Vector3{0, 30, 0}, Vector3::Down(), hit, 80, 1u));
    if (&hit.transform->Object() != t.objects.terrain) continue;  // a tree or a stand
    ++hits;
    EXPECT_NEAR(hit.point.y, t.data->terrain.HeightAt(p.x, p.z), 0.3f);
  }
  // The loop skips points, so this makes sure enough of them really reached the terrain check.
  EXPECT_GT(hits, 10);
}

TEST(TrackScene, WallsAreTaggedMarkedAndFaceTheRoad) {
  TrackWorld t;
  // Asserted first because the loop uses one index for both lists.
  ASSERT_EQ(t.objects.walls.size(), t.data->walls.size());
  engine::RaycastHit hit;
  for (size_t k = 0; k < t.data->walls.size(); ++k) {
    engine::SceneObject* wall = t.objects.walls[k];
    EXPECT_EQ(wall->tag, "Wall");
    EXPECT_NE(wall->GetComponent<Skidpan::Wall>(), nullptr);
    EXPECT_EQ(wall->layer, 0);
    const WallStrip& strip = t.data->walls[k];
    // Inner sections (the end caps lie in the planes of the first and last).
    for (size_t i = 1; i + 1 < strip.facePoints.size(); i += 3) {
      Vector3 target = strip.facePoints[i] + Vector3{0, 0.5f, 0};
      // The ray starts 4 m out along the face normal and runs 6 m back, so it can meet the face up
      // to 2 m behind where it is expected.
      Vector3 from = target + strip.faceNormals[i] * 4;  // on the road side
      ASSERT_TRUE(t.Physics().Raycast(from, -strip.faceNormals[i], hit, 6, 1u)) << "wall " << k << " section " << i;
      EXPECT_EQ(&hit.transform->Object(), wall);
      // What a kart's normal wall test sees: a steep face, facing the road.
      EXPECT_LT(std::abs(Vector3::Dot(hit.normal, Vector3::Up())), 0.5f);
      // With unit normals, 0.9 allows about 26 degrees between the hit face and the strip's own
      // normal.
      EXPECT_GT(Vector3::Dot(hit.normal, strip.faceNormals[i]), 0.9f);
    }
  }
}

TEST(TrackScene, PadsHazardsBoxesAndObstaclesCarryWhatKartsReactTo) {
  // This test builds the scene with visuals on because it checks mesh renderers, while the other
  // tests here leave them off.
  TrackWorld t(true);
  ASSERT_EQ(t.objects.boostPads.size(), t.data->boostPads.size());
  for (engine::SceneObject* p : t.objects.boostPads) {
    auto* pad = p->GetComponent<Skidpan::BoostPad>();
    ASSERT_NE(pad, nullptr);
    EXPECT_GT(pad->boostForce, 0);
    EXPECT_TRUE(p->GetComponent<engine::BoxCollider>()->isTrigger);
  }
  for (engine::SceneObject* h : t.objects.hazards) {
    EXPECT_NE(h->GetComponent<Skidpan::Hazard>(), nullptr);
    EXPECT_TRUE(h->GetComponent<engine::BoxCollider>()->isTrigger);
  }
  for (engine::SceneObject* b : t.objects.itemBoxes) {
    EXPECT_TRUE(b->GetComponent<engine::BoxCollider>()->isTrigger);
    // Drawn by a child, which turns while the trigger keeps still.
    EXPECT_EQ(b->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(b->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
  }
  ASSERT_FALSE(t.objects.obstacles.empty());
  for (engine::SceneObject* o : t.objects.obstacles) {
    EXPECT_EQ(o->tag, "Obstacle");
    auto* c = o->GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr);
    // Obstacles are solid, unlike the pads, hazards and item boxes above, which must be triggers.
    EXPECT_FALSE(c->isTrigger);
  }
  // Copies of a kind share one mesh, so they draw together.
  engine::MeshRef treeMesh;
  int trees = 0;
  for (engine::SceneObject* d : t.objects.decorations) {
    if (d->name.find("_tree") == std::string::npos) continue;
    auto* r = d->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The first tree found sets the mesh that each later tree must share. Comparing the references
    // shows they use one mesh and not equal copies.
    if (!treeMesh) treeMesh = r->mesh;
    EXPECT_EQ(r->mesh, treeMesh);
    ++trees;
  }
  EXPECT_GT(trees, 50);
  // Road, terrain, kerbs and walls are drawn.
  EXPECT_NE(t.objects.road->GetComponent<engine::MeshRenderer>(), nullptr);
  // The ground is drawn in tiles, each with a coarse twin for far away.
  int tiles = 0;
  // Each child of the terrain object has to be a tile, so a child of another kind without a
  // renderer fails here.
  for (engine::Transform* c : t.objects.terrain->GetTransform().Children()) {
    auto* tile = c->Object().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->mesh->IndicesValid());
    ASSERT_NE(tile->farMesh, nullptr);
    EXPECT_TRUE(tile->farMesh->IndicesValid());
    // The coarse mesh must have less than half the triangles of the full one: 200 against 800
    // passes, 400 against 800 does not.
    EXPECT_LT(tile->farMesh->Triangles().size() * 2, tile->mesh->Triangles().size());
    EXPECT_GT(tile->farDistance, 0.0f);
    ++tiles;
  }
  EXPECT_GT(tiles, 4);
}

}  // namespace
}  // namespace content::track
