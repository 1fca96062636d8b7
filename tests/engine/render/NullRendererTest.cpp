/*
 * Runs the renderer that draws nothing inside a real world and checks the work it still does. A
 * tick calls the overlay layers, moves the collected commands to the last overlay and ages the
 * debug lines. Reading a frame back fails with a reason. Each test that adds the renderer to a
 * world takes it out before both go out of scope.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
struct Layer : OverlayLayer {
  int calls = 0;
  void DrawOverlay(Overlay& o) override {
    ++calls;
    o.FillRect({1, 2, 3, 4}, Color::Blue());
  }
};
}  // namespace

TEST(RenderNullRenderer, RunsOverlayLayersAndKeepsTheirCommands) {
  World w;
  NullRenderer r;
  w.AddSystem(&r);
  Layer layer;
  r.AddOverlayLayer(&layer);
  r.AddOverlayLayer(&layer);  // once only
  r.GetOverlay().FillRect({0, 0, 5, 5}, Color::Red());
  w.Tick(1.0f / 60);
  EXPECT_EQ(layer.calls, 1);
  ASSERT_EQ(r.LastOverlay().size(), 2u);
  // The red rectangle was queued before the tick, so it comes ahead of what the layer adds during
  // it.
  EXPECT_EQ(r.LastOverlay()[0].quad.color, Color::Red());
  EXPECT_EQ(r.LastOverlay()[1].quad.rect, Rect(1, 2, 3, 4));
  EXPECT_TRUE(r.GetOverlay().Commands().empty());
  r.RemoveOverlayLayer(&layer);
  w.Tick(1.0f / 60);
  EXPECT_EQ(layer.calls, 1);
  w.RemoveSystem(&r);
}

TEST(RenderNullRenderer, DrawsNothingAndSaysSo) {
  NullRenderer r;
  EXPECT_FALSE(r.DrawsOnGpu());
  Bitmap img;
  std::string error;
  EXPECT_FALSE(r.ReadFrame(img, error));
  EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST(RenderDebugLines, LastTheirTime) {
  World w;
  NullRenderer r;
  w.AddSystem(&r);
  r.Debug().AddLine({}, {1, 0, 0});                            // one frame
  // At 60 frames a second 0.05 s is three frames, so the box outlives the first tick and is gone
  // after four.
  r.Debug().AddBox({}, {1, 1, 1}, {}, Color::Green(), 0.05f);  // twelve edges, a few frames
  EXPECT_EQ(r.Debug().Lines().size(), 13u);
  w.Tick(1.0f / 60);
  EXPECT_EQ(r.Debug().Lines().size(), 12u);
  for (int i = 0; i < 3; ++i) w.Tick(1.0f / 60);
  EXPECT_TRUE(r.Debug().Lines().empty());
  // While disabled, new shapes are dropped as they are added, not just hidden.
  r.Debug().enabled = false;
  r.Debug().AddSphere({}, 1);
  EXPECT_TRUE(r.Debug().Lines().empty());
  w.RemoveSystem(&r);
}
