/*
 * Loads level00 and builds a test world around it. Tests create a TrackWorld, which holds the
 * physics world, the shared track data and the objects built from them.
 */
#pragma once
// level00 built into a headless world with physics, shared by the scene tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/track/Track.h"
#include "content/track_scene/TrackScene.h"
#include "tests/kart/KartTestWorld.h"

namespace content::track::testing {

inline std::shared_ptr<const TrackData> Level00Data() {
  // The function-local static loads the level once per process, and later calls share the same
  // const data.
  static std::shared_ptr<const TrackData> data = [] {
    TrackResult r = LoadTrack(LevelPath(std::string(SKIDPAN_SOURCE_DIR) + "/assets", 0));
    EXPECT_TRUE(r.ok()) << JoinMessages(r.errors);
    return std::make_shared<const TrackData>(std::move(*r.data));
  }();
  return data;
}

struct TrackWorld {
  kart_test::KartTestWorld w;
  std::shared_ptr<const TrackData> data = Level00Data();
  TrackObjects objects;

  explicit TrackWorld(bool visuals = false) {
    TrackSceneOptions o;
    o.rootName = "Level00";
    o.visuals = visuals;
    objects = BuildTrackScene(w.Scene(), data, o);
    // Flushed here so that a test can query the scene straight after construction.
    w.Flush();
  }
  engine::PhysicsWorld& Physics() { return w.physics; }
};

}  // namespace content::track::testing
