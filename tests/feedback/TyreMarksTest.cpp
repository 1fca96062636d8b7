// Tyre marks: a maker on a hand-driven wheel (no kart, so the test sets the
// wheel's contact and sliding itself), the fading mark, and the default kart
// drifting on a road with the game's tyre-mark rig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/kart_feedback/TyreMarksRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "feedback/TyreMarksFade.h"
#include "feedback/TyreMarksMaker.h"
#include "kart/GroundSurface.h"
#include "kart/KartWheel.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using Skidpan::GroundSurfacePreset;
using Skidpan::GroundSurfacePresetRef;
using Skidpan::KartWheel;
using Skidpan::TireMark;
using Skidpan::TireMarkMaker;

namespace {

// Serves both as the fixed step and as the length passed to each Tick, so the frame counts in
// these tests follow from it: a 0.2 s gap is 10 frames.
constexpr float kDt = 0.02f;

// Each call makes a new preset object, so two calls with the same name give two different
// pointers.
GroundSurfacePresetRef Preset(const char* material, bool alwaysSlide = false) {
  auto p = std::make_shared<GroundSurfacePreset>();
  p->tireMarkMaterial = material;
  p->alwaysSlide = alwaysSlide;
  return p;
}

// A wheel with no kart above it: its own frame step does nothing, so the
// test writes grounded, sliding, the contact and the spin rate by hand. The
// wheel rolls along +z over a flat ground at y = 0 by `speed` per second.
struct WheelRig {
  // The order of these members matters: the references below are initialised from the world and
  // from each other in declaration order, so the world has to come first and each object before
  // its components.
  engine::World world{11};
  SceneObject& ground = world.CreateObject("ground");
  SceneObject& wheelObj = world.CreateObject("wheel");
  KartWheel& wheel = wheelObj.AddComponent<KartWheel>();
  TireMarkMaker& maker = wheelObj.AddComponent<TireMarkMaker>();
  // The rig keeps its own handle on the table it gives the maker, so a test can look up the
  // expected material and compare it with the one on a mark.
  std::shared_ptr<Skidpan::TireMarkMaterials> table = std::make_shared<Skidpan::TireMarkMaterials>();
  GroundSurfacePresetRef road = Preset("road");
  float speed = 10;  // m/s along +z
  float x = 0;

  // Only the sign of `side` counts: below zero is a left wheel, anything else a right one. The
  // spin rate is stored as given, so a left wheel rolling forward needs a negative rate from the
  // caller.
  explicit WheelRig(float side = 1, float rotationRate = 500) {
    world.time.fixedDeltaTime = kDt;
    table->Set("road", engine::MakeMaterial(Color::Black()));
    table->Set("dirt", engine::MakeMaterial(Color(0.3f, 0.2f, 0.1f)));
    maker.markMaterials = table;
    maker.defaultMarkMaterial = engine::MakeMaterial(Color(0.1f, 0.1f, 0.1f));
    wheelObj.GetTransform().SetPosition({x, 0.5f, 0});
    world.Flush();
    wheel.flippedSideFactor = side < 0 ? -1 : 1;
    wheel.rotationRate = rotationRate;
    wheel.width = 1;
    wheel.grounded = true;
    wheel.sliding = true;
    wheel.contactNormal = Vector3::Up();
    // Marks become children of this transform, which is why Marks() searches the ground's
    // children.
    wheel.contactTr = &ground.GetTransform();
    wheel.surfaceProps = road;
    // Written once, after the wheel has been placed. Frame() moves only the transform, and the
    // marks still gain length, so the contact has to travel with the wheel.
    wheel.SetContactPoint({x, 0, 0});
  }

  // Moves the wheel before the tick, so the maker sees this frame's position. At 10 m/s a frame
  // covers 0.2 m, which makes about 2 m between two commits.
  void Frame() {
    engine::Transform& t = wheelObj.GetTransform();
    t.SetPosition(t.Position() + Vector3{0, 0, speed * kDt});
    world.Tick(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until the maker's leading edge moves on; returns the frames taken.
  int UntilCommit(int limit = 100) {
    // Any change of the edge index ends the wait, so a new mark starting over at index 2 counts
    // just like a commit within a mark.
    int before = maker.CurEdge();
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (maker.CurEdge() != before) return i;
    }
    // No change within the limit. Callers that only want to advance the mark ignore this value;
    // the steady-slide test catches it with its lower bound of 10 frames.
    return -1;
  }
  std::vector<TireMark*> Marks() {
    std::vector<TireMark*> out;
    for (engine::Transform* c : ground.GetTransform().Children())
      if (c->Object().name == "Tire Mark" && !c->Object().IsDestroyed())
        if (auto* m = c->Object().GetComponent<TireMark>()) out.push_back(m);
    return out;
  }
};

// Dereferences without checking, so the mark's object must have a MeshRenderer that already holds
// a mesh.
engine::Mesh& MeshOf(TireMark& m) { return *m.Object().GetComponent<engine::MeshRenderer>()->mesh; }

}  // namespace

TEST(TyreMarks, SteadySlideCommitsEveryGapAndChainsMarksEndToStart) {
  WheelRig rig;
  rig.Frame();  // starts the first mark
  ASSERT_TRUE(rig.maker.CreatingMark());
  // The index counts vertices, two to an edge: 0 and 1 are the start edge, and 2 and 3 are the
  // leading edge that follows the wheel.
  EXPECT_EQ(rig.maker.CurEdge(), 2);
  SceneObject* first = rig.maker.CurrentMark();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Tire Mark");
  EXPECT_EQ(first->GetTransform().Parent(), &rig.ground.GetTransform());

  // Nine commits take the leading edge from index 2 to 20, one every 0.2 s
  // (the commit comes in the frame after the gap ran out).
  for (int k = 1; k <= 9; ++k) {
    // The gap of 0.2 s is 10 frames of 0.02 s. The commit falls in a later frame, and rounding in
    // the summed time can add one more, hence 10 to 12.
    int frames = rig.UntilCommit();
    EXPECT_GE(frames, 10) << "commit " << k;
    EXPECT_LE(frames, 12) << "commit " << k;
    EXPECT_EQ(rig.maker.CurEdge(), 2 + 2 * k);
    EXPECT_EQ(rig.maker.CurrentMark(), first);
  }
  // The frame after the ninth commit ends the mark...
  rig.Frame();
  // A full mark leaves one frame with no current mark. ContinueMark stays true over that frame and
  // tells the maker to join the next mark to this one.
  EXPECT_FALSE(rig.maker.CreatingMark());
  EXPECT_TRUE(rig.maker.ContinueMark());
  EXPECT_EQ(rig.maker.CurrentMark(), nullptr);
  // CurrentMark() is null by now, so the finished mark can be reached only through the pointer
  // taken while it was being laid.
  TireMark* done = first->GetComponent<TireMark>();
  ASSERT_NE(done, nullptr);
  EXPECT_NEAR(done->lifeTime, 5, kDt + 1e-5f);  // handed over (its own frame step may have run since)
  // 40 colours are 20 edges of two vertices, twice as many as the nine commits and the start edge
  // have used.
  ASSERT_EQ(done->colors.size(), size_t(40));
  // ...where only the edges at vertex indices 8 to 18 show, at 70 to 100 per cent.
  for (size_t v = 0; v < done->colors.size(); ++v) {
    // The upper bound is 19 because the edge at index 18 owns vertices 18 and 19. All others must
    // be exactly 0, so both ends of the strip are invisible.
    if (v >= 8 && v <= 19) {
      EXPECT_GE(done->colors[v].a, 0.7f) << v;
      EXPECT_LE(done->colors[v].a, 1.0f) << v;
    } else {
      EXPECT_EQ(done->colors[v].a, 0.0f) << v;
    }
  }
  // A copy rather than a reference, so the comparison below does not depend on what happens to the
  // first mesh in later frames.
  const std::vector<Vector3> firstVerts = MeshOf(*done).Vertices();

  // The following frame starts the next mark from the first one's end edge.
  rig.Frame();
  ASSERT_TRUE(rig.maker.CreatingMark());
  SceneObject* second = rig.maker.CurrentMark();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  const engine::Mesh& m2 = *second->GetComponent<engine::MeshRenderer>()->mesh;
  // After nine commits the leading edge was at index 20, so vertices 20 and 21 are the first
  // mark's end. Exact equality is asked for, since the positions are carried over and not computed
  // again.
  EXPECT_EQ(m2.Vertices()[0], firstVerts[20]);
  EXPECT_EQ(m2.Vertices()[1], firstVerts[21]);
  rig.UntilCommit();
  const std::vector<uint32_t> joint(m2.Triangles().begin(), m2.Triangles().begin() + 6);
  // The quad between the start edge (0 left, 1 right) and the next edge (2 left, 3 right). With 0
  // at (-0.5, 0), 1 at (0.5, 0) and 3 at (0.5, 1) in x and z, the cross product of 0 to 3 and 0 to
  // 1 has y = 1 * 1 - 1 * 0 = 1, so the face looks up.
  EXPECT_EQ(joint, (std::vector<uint32_t>{0, 3, 1, 0, 2, 3}));
}

TEST(TyreMarks, FacesPointUpForEveryWheelSideAndDirection) {
  // Right wheel forward, left wheel forward (its spin rate is negative), and
  // both rolling backwards: the strip's faces always look up out of the ground.
  struct Case {
    float side, rate, speed;
  };
  // Side times rate gives the rolling direction: 1 * 500 and -1 * -500 are positive and go with
  // speed 10, while 1 * -500 and -1 * 500 are negative and go with -10. Spin and travel have to
  // agree for the winding to come out right.
  for (Case c : {Case{1, 500, 10}, Case{-1, -500, 10}, Case{1, -500, -10}, Case{-1, 500, -10}}) {
    WheelRig rig(c.side, c.rate);
    rig.speed = c.speed;
    for (int i = 0; i < 8; ++i) rig.UntilCommit();
    const engine::Mesh& mesh = *rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    int faces = 0;
    // Written as i + 2 < size so that an empty list does not wrap the unsigned count around and an
    // incomplete last triple is not read.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The normal follows from the order of the three indices, and its length is twice the
      // triangle's area. One frame's 0.2 m of travel at width 1 already gives 0.2, far above the
      // cut-off for collapsed quads.
      Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (n.Magnitude() < 1e-4f) continue;  // collapsed quads
      ++faces;
      EXPECT_GT(n.y, 0) << "side " << c.side << " rate " << c.rate << " triangle " << i / 3;
    }
    // Guards against a loop that skipped everything: without it a mesh of collapsed quads alone
    // would pass. Ten faces are five quads.
    EXPECT_GE(faces, 10) << "side " << c.side << " rate " << c.rate;
  }
}

TEST(TyreMarks, EdgePointsFollowWidthOffsetSideAndSpin) {
  // Contact at x = 0, width 1, lift 0.1: where the left and right points land.
  struct Case {
    int side;
    float rate, offset, leftX, rightX;
  };
  // The expected numbers fit a centre at side * offset * width / 2 with half a width to either
  // side. For side -1 and offset 1 the centre is -0.5, so the edge runs from -1 to 0. When side
  // times rate is negative, the two ends trade places.
  const Case cases[] = {
      {1, 100, 0, -0.5f, 0.5f},   // centred
      {1, 100, 1, 0.0f, 1.0f},    // right wheel, offset 1: contact to one width outwards
      {-1, -100, 1, -1.0f, 0.0f}, // left wheel rolling forward, offset 1: outwards to the left
      {1, -100, 0, 0.5f, -0.5f},  // rolling backwards: left and right swap
      {1, 0, 0, -0.5f, 0.5f},     // no spin counts as forward
  };
  for (const Case& c : cases) {
    WheelRig rig(float(c.side), c.rate);
    // Standing still keeps the contact at x = 0, z = 0, so width, offset, side and spin alone
    // decide the points.
    rig.speed = 0;
    rig.maker.markOffset = c.offset;
    rig.Frame();
    const engine::Mesh& mesh = *rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh;
    // This mark joins no earlier one, so vertices 0 and 1 carry no position and the first real
    // edge is 2 and 3.
    const Vector3 left = mesh.Vertices()[2], right = mesh.Vertices()[3];
    EXPECT_NEAR(left.x, c.leftX, 1e-5f) << c.side << " " << c.rate << " " << c.offset;
    EXPECT_NEAR(right.x, c.rightX, 1e-5f) << c.side << " " << c.rate << " " << c.offset;
    EXPECT_NEAR(left.y, 0.1f, 1e-5f);
    EXPECT_NEAR(right.y, 0.1f, 1e-5f);
  }
}

TEST(TyreMarks, NewSurfaceEndsTheMarkAndJoinsOneWithItsMaterial) {
  WheelRig rig;
  for (int i = 0; i < 3; ++i) rig.UntilCommit();
  SceneObject* onRoad = rig.maker.CurrentMark();
  ASSERT_NE(onRoad, nullptr);
  EXPECT_EQ(onRoad->GetComponent<engine::MeshRenderer>()->material, rig.table->Find("road"));
  // Vertex 20 already holds the leading edge although the mark is only a few steps long. It is
  // read before the next frame moves the wheel, because the joined mark has to begin at this older
  // position.
  const Vector3 leading = rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh->Vertices()[20];

  rig.wheel.surfaceProps = Preset("dirt");
  // One frame both ends the old mark and starts the new one, unlike a mark that ran to full
  // length, which leaves a frame without a current mark.
  rig.Frame();
  SceneObject* onDirt = rig.maker.CurrentMark();
  ASSERT_NE(onDirt, nullptr);
  EXPECT_NE(onDirt, onRoad);
  EXPECT_EQ(onDirt->GetComponent<engine::MeshRenderer>()->material, rig.table->Find("dirt"));
  // A mark still being laid has a negative lifetime, so zero or more shows that its countdown has
  // been set.
  EXPECT_GE(onRoad->GetComponent<TireMark>()->lifeTime, 0);  // handed over
  EXPECT_EQ(onDirt->GetComponent<engine::MeshRenderer>()->mesh->Vertices()[0], leading);

  // A surface naming no known material, or none at all, takes the default one.
  for (const char* name : {"lava", ""}) {
    rig.wheel.surfaceProps = Preset(name);
    rig.Frame();
    EXPECT_EQ(rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->material,
              rig.maker.defaultMarkMaterial)
        << name;
  }
  rig.wheel.surfaceProps = nullptr;
  rig.Frame();
  EXPECT_EQ(rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->material, rig.maker.defaultMarkMaterial);
}

TEST(TyreMarks, LeavingTheGroundEndsTheMarkAndTheNextStartsUnjoined) {
  WheelRig rig;
  for (int i = 0; i < 3; ++i) rig.UntilCommit();
  SceneObject* before = rig.maker.CurrentMark();
  rig.wheel.grounded = false;
  rig.Frame();
  EXPECT_FALSE(rig.maker.CreatingMark());
  // False here, where a mark that ran to full length leaves it true. This flag decides whether the
  // next mark takes over the old end edge, and after a jump that would stretch a strip across the
  // gap.
  EXPECT_FALSE(rig.maker.ContinueMark());
  EXPECT_GE(before->GetComponent<TireMark>()->lifeTime, 0);
  rig.Frames(5);
  EXPECT_FALSE(rig.maker.CreatingMark());

  rig.wheel.grounded = true;
  rig.Frame();
  ASSERT_TRUE(rig.maker.CreatingMark());
  rig.UntilCommit();
  const engine::Mesh& mesh = *rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh;
  EXPECT_EQ(mesh.Vertices()[0], Vector3{});
  EXPECT_EQ(mesh.Vertices()[1], Vector3{});
  // With no earlier edge to join, both triangles of the first quad repeat vertex 0 three times.
  // They have no area, so nothing is drawn from the origin to the first real edge.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.Triangles()[size_t(i)], 0u) << i;
}

TEST(TyreMarks, StoppingTheSlideEndsTheMarkUnjoined) {
  WheelRig rig;
  for (int i = 0; i < 2; ++i) rig.UntilCommit();
  rig.wheel.sliding = false;
  rig.Frame();
  EXPECT_FALSE(rig.maker.CreatingMark());
  EXPECT_FALSE(rig.maker.ContinueMark());
  // The one mark that was laid stays on the ground after it is handed over, and ending the slide
  // creates no further one.
  EXPECT_EQ(rig.Marks().size(), size_t(1));
}

TEST(TyreMarks, AlwaysSlidingSurfaceLaysMarksByWheelSpin) {
  // Below the kart's auto-stop speed the wheel does not count as sliding, but
  // spinning at 50 degrees per second on such a surface it marks at 0.5.
  WheelRig rig(1, 50);
  rig.wheel.sliding = false;
  // With `sliding` off, only the preset's alwaysSlide flag can cause a mark, so this isolates the
  // spin-based path.
  rig.wheel.surfaceProps = Preset("dirt", true);
  rig.Frame();
  // Spin divided by 100: 50 gives 0.5. At 5000 the result would be 50, which the cap further down
  // brings to 0.9.
  EXPECT_FLOAT_EQ(rig.maker.ContinuousSlide(), 0.5f);
  ASSERT_TRUE(rig.maker.CreatingMark());
  // Six commits take the leading edge from 2 to 14, so vertices 8 to 13 belong to committed edges
  // inside the visible part.
  for (int i = 0; i < 6; ++i) rig.UntilCommit();
  const auto& colors = rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh->Colors();
  for (size_t v = 8; v <= 13; ++v) {
    // The 70 to 100 per cent range is scaled by the slide strength: 0.7 * 0.5 = 0.35 and 1.0 * 0.5
    // = 0.5. The small margin absorbs float rounding of the product.
    EXPECT_GE(colors[v].a, 0.35f - 1e-6f) << v;
    EXPECT_LE(colors[v].a, 0.5f) << v;
  }
  // Fast spin is capped at 0.9; a still wheel lays nothing there.
  rig.wheel.rotationRate = 5000;
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.maker.ContinuousSlide(), 0.9f);
  rig.wheel.rotationRate = 0;
  rig.Frame();
  EXPECT_FALSE(rig.maker.CreatingMark());
}

TEST(TyreMarks, FinishedMarkStaysItsLifetimeThenFadesAndGoes) {
  WheelRig rig;
  for (int i = 0; i < 5; ++i) rig.UntilCommit();
  // A Ref turns false once the object is destroyed, which the last checks rely on. The raw pointer
  // `tm` must not be used after that point.
  engine::Ref<SceneObject> mark = rig.maker.CurrentMark();
  rig.wheel.sliding = false;
  rig.Frame();
  TireMark* tm = mark->GetComponent<TireMark>();
  ASSERT_NE(tm, nullptr);
  // Vertex 10 lies in the visible range from 8 to 19; one outside it would have alpha 0 and could
  // show no fading.
  const float peak = tm->colors[10].a;
  ASSERT_GT(peak, 0);

  // The three runs are 245, 25 and 35 frames, reaching 4.9 s, 5.4 s and 6.1 s: just before the 5 s
  // lifetime ends, midway through the fade of about 1 s, and just after it. Rounding matters,
  // since the float quotient may fall just below the whole number and would lose a frame if cut
  // off.
  rig.Frames(int(std::lround(4.9f / kDt)));
  EXPECT_FALSE(tm->Fading());
  EXPECT_EQ(MeshOf(*tm).Colors()[10].a, peak);
  rig.Frames(int(std::lround(0.5f / kDt)));
  EXPECT_TRUE(tm->Fading());
  EXPECT_LT(MeshOf(*tm).Colors()[10].a, peak);
  for (const Color& c : MeshOf(*tm).Colors()) EXPECT_GE(c.a, 0.0f);
  rig.Frames(int(std::lround(0.7f / kDt)));
  EXPECT_FALSE(mark) << "gone about 1 s after fading began";
  EXPECT_TRUE(rig.Marks().empty());
}

TEST(TyreMarks, FadingStopsColoursAtZeroAlpha) {
  engine::World world{3};
  SceneObject& o = world.CreateObject("Tire Mark");
  auto& tm = o.AddComponent<TireMark>();
  // Nothing is left to wait for, so the loop below spends its frames on the fade itself.
  tm.lifeTime = 0;
  tm.fadeRate = 3;  // 0.06 a frame: overshoots 0 on the way down
  tm.mesh = std::make_shared<engine::Mesh>(true);
  // The first alpha goes 0.1, 0.04 and would then reach -0.02, which must be held at 0. The second
  // needs 17 steps of 0.06 from 1, so 30 frames are enough.
  tm.colors = {Color(1, 1, 1, 0.1f), Color(1, 1, 1, 1)};
  engine::MeshRef mesh = tm.mesh;  // outlives the mark's object
  world.Flush();
  engine::Ref<SceneObject> ref = &o;
  for (int i = 0; i < 30 && ref; ++i) {
    world.Tick(kDt);
    for (const Color& c : mesh->Colors()) EXPECT_GE(c.a, 0.0f);
  }
  // The slowest colour has to reach 0 before the object goes, so the mark does not vanish while
  // part of it is still visible.
  EXPECT_EQ(mesh->Colors()[1].a, 0.0f);
  EXPECT_FALSE(ref);
}

TEST(TyreMarks, NegativeLifetimeNeverFades) {
  engine::World world{3};
  SceneObject& o = world.CreateObject("Tire Mark");
  auto& tm = o.AddComponent<TireMark>();  // lifeTime -1: a mark still being laid
  world.Flush();
  // 200 frames are 4 s. If a negative lifetime were taken as run out, the mark would start fading
  // at once and be gone after about 1 s.
  for (int i = 0; i < 200; ++i) world.Tick(kDt);
  EXPECT_FALSE(tm.Fading());
  EXPECT_FALSE(o.IsDestroyed());
}

TEST(TyreMarks, MarkRidesOnTheGroundObject) {
  WheelRig rig;
  for (int i = 0; i < 4; ++i) rig.UntilCommit();
  SceneObject* mark = rig.maker.CurrentMark();
  const Vector3 local = MeshOf(*mark->GetComponent<TireMark>()).Vertices()[4];
  const Vector3 worldBefore = mark->GetTransform().TransformPoint(local);
  // No tick follows, so the shift comes purely from the mark being a child of the ground; the
  // local vertex is not rewritten.
  rig.ground.GetTransform().SetPosition({3, 1, 0});
  const Vector3 worldAfter = mark->GetTransform().TransformPoint(local);
  EXPECT_NEAR((worldAfter - worldBefore).x, 3, 1e-4f);
  EXPECT_NEAR((worldAfter - worldBefore).y, 1, 1e-4f);
}

TEST(TyreMarks, DestroyedGroundTakesTheMarkAlongAndLayingGoesOn) {
  WheelRig rig;
  for (int i = 0; i < 2; ++i) rig.UntilCommit();
  SceneObject& other = rig.world.CreateObject("other ground");
  rig.world.Destroy(rig.ground);
  // The wheel gets its new contact before the next frame, so the maker does not work with the
  // transform of the destroyed ground.
  rig.wheel.contactTr = &other.GetTransform();
  rig.Frames(30);  // the old mark reads as gone; the maker keeps going
  // A change of surface forces a new mark, so the parent checked below is the one chosen with the
  // other ground under the wheel.
  rig.wheel.surfaceProps = Preset("dirt");
  rig.Frame();
  ASSERT_NE(rig.maker.CurrentMark(), nullptr);
  EXPECT_EQ(rig.maker.CurrentMark()->GetTransform().Parent(), &other.GetTransform());
}

TEST(TyreMarks, DestroyingTheMakerEndsItsMark) {
  WheelRig rig;
  for (int i = 0; i < 3; ++i) rig.UntilCommit();
  engine::Ref<SceneObject> mark = rig.maker.CurrentMark();
  // Removes only the component. The wheel object stays, and `rig.maker` must not be used from here
  // on.
  rig.world.Destroy(rig.maker);
  rig.Frame();
  ASSERT_TRUE(mark);
  // Exactly one countdown step of 0.02 s has run: the mark is handed over with 5 s and takes its
  // own step within the same frame.
  EXPECT_FLOAT_EQ(mark->GetComponent<TireMark>()->lifeTime, 5 - kDt);
  rig.Frames(int(std::lround(6.5f / kDt)));
  EXPECT_FALSE(mark);
}

TEST(TyreMarks, MakerWithoutWheelDoesNothing) {
  engine::World world{3};
  SceneObject& o = world.CreateObject("bare");
  auto& maker = o.AddComponent<TireMarkMaker>();
  world.Flush();
  for (int i = 0; i < 20; ++i) world.Tick(kDt);
  EXPECT_FALSE(maker.CreatingMark());
  // Only the "bare" object itself is in the scene, so no mark object was created.
  EXPECT_EQ(world.CurrentScene().ObjectCount(), size_t(1));
}

TEST(TyreMarks, UnusableLengthOrNoMaterialFallsBackWithAWarning) {
  std::vector<std::string> lines;
  // The sink writes into the local `lines`, so the previous sink is put back before the test ends;
  // a later log call would otherwise write to a destroyed vector.
  auto old = engine::SetLogSink([&](engine::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
  for (int length : {7, 2, -3}) {
    lines.clear();
    WheelRig rig;
    // These fields change after the rig has flushed the world but before its first frame, so the
    // maker has to check them when it starts to lay and not only at start-up.
    rig.maker.markLength = length;
    rig.maker.markMaterials = nullptr;
    rig.maker.defaultMarkMaterial = nullptr;
    for (int i = 0; i < 12; ++i) rig.UntilCommit();  // several whole marks
    EXPECT_EQ(rig.maker.ContinueMark() || rig.maker.CreatingMark(), true);
    ASSERT_NE(rig.maker.CurrentMark(), nullptr);
    auto* r = rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r->material);
    // Marks fade through their alpha, so the replacement material has to be transparent too.
    EXPECT_TRUE(r->material->transparent);
    EXPECT_TRUE(r->mesh->IndicesValid()) << length;
    int lengthWarnings = 0, materialWarnings = 0;
    for (const std::string& l : lines) {
      // The bool result counts as 0 or 1, so each matching line adds one.
      lengthWarnings += l.find("markLength") != std::string::npos;
      materialWarnings += l.find("defaultMarkMaterial") != std::string::npos;
    }
    // Exactly one warning over several marks: the maker reports once and not again with every mark
    // it starts.
    EXPECT_EQ(lengthWarnings, 1) << length;
    EXPECT_EQ(materialWarnings, 1) << length;
  }
  engine::SetLogSink(old);
}

TEST(TyreMarks, LayingRebuildsTheMeshInPlace) {
  WheelRig rig;
  rig.Frame();  // start
  rig.UntilCommit();
  const engine::Mesh& mesh = *rig.maker.CurrentMark()->GetComponent<engine::MeshRenderer>()->mesh;
  const Vector3* vertices = mesh.Vertices().data();
  const uint32_t* triangles = mesh.Triangles().data();
  const Color* colors = mesh.Colors().data();
  // The leading edge goes from 4 to 14, below the 20 at which the mark ends, so `mesh` is still
  // the one being laid. Unchanged data pointers then mean that no commit reallocated the buffers.
  for (int i = 0; i < 5; ++i) rig.UntilCommit();
  EXPECT_EQ(mesh.Vertices().data(), vertices);
  EXPECT_EQ(mesh.Triangles().data(), triangles);
  EXPECT_EQ(mesh.Colors().data(), colors);
}

TEST(TyreMarks, GameMaterialsByName) {
  auto table = content::TyreMarkMaterials();
  for (const char* name : {"road", "kerb", "verge", "grass", "dirt", "sand"}) {
    engine::MaterialRef m = table->Find(name);
    ASSERT_TRUE(m) << name;
    EXPECT_TRUE(m->transparent) << name;
    // A mark fades through the alpha of its vertex colours, which shows only if the material both
    // uses them and blends.
    EXPECT_TRUE(m->vertexColors) << name;
    EXPECT_LT(m->color.r + m->color.g + m->color.b, 1.8f) << name;  // darker than any surface it marks
  }
  EXPECT_EQ(table->Find("kerb"), table->Find("road"));
  EXPECT_NE(table->Find("dirt"), table->Find("road"));
  // An unknown name gives an empty reference, which lets the maker fall back to its default
  // material.
  EXPECT_FALSE(table->Find("nowhere"));
  EXPECT_FALSE(table->Find(""));
}

TEST(TyreMarks, DefaultKartDriftingOnTheRoadLaysRubberMarks) {
  engine::PhysicsWorld physics;
  engine::World world{5};
  world.time.fixedDeltaTime = kDt;
  world.AddSystem(&physics);
  {
    SceneObject& ground = world.CreateObject("road");
    std::vector<Vector3> v = {{-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}, {200, 0, 200}};
    // The order 0, 2, 1 makes the road's triangles face up: the cross product of +z and +x is +y.
    ground.AddComponent<engine::MeshCollider>().SetMesh(v, {0, 2, 1, 1, 2, 3});
    ground.AddComponent<Skidpan::GroundSurface>().props = Preset("road");
    Skidpan::Kart& kart = content::BuildDefaultKart(world.CurrentScene(), {0, 0.8f, -150}, {});
    AttachTyreMarks(kart);
    AttachTyreMarks(kart);  // twice: still one maker a wheel
    world.Flush();
    int makers = 0;
    for (auto& w : kart.wheels) {
      std::vector<TireMarkMaker*> found;
      w->Object().GetComponents(found);
      makers += int(found.size());
    }
    EXPECT_EQ(makers, 4);

    auto drive = [&](float seconds, float steer, bool drift) {
      for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) {
        // The inputs are written before every tick, so the kart acts on the same values through
        // the whole run.
        kart.SetAccel(1);
        kart.SetBrake(0);
        kart.SetSteer(steer);
        kart.SetDrift(drift);
        kart.SetBoost(false);
        world.Tick(kDt);
      }
    };
    drive(2, 0, false);
    EXPECT_TRUE(ground.GetTransform().Children().empty()) << "no marks while rolling straight";
    drive(2.5f, 1, true);
    EXPECT_TRUE(kart.drifting);
    size_t marks = 0;
    for (engine::Transform* c : ground.GetTransform().Children()) {
      ASSERT_EQ(c->Object().name, "Tire Mark");
      // The comparison holds because separate calls to TyreMarkMaterials() hand out the same
      // "road" material as the one the rig put on the marks.
      EXPECT_EQ(c->Object().GetComponent<engine::MeshRenderer>()->material, content::TyreMarkMaterials()->Find("road"));
      ++marks;
    }
    EXPECT_GE(marks, size_t(4)) << "each wheel marks the road";
    // Marks sit on the road, just above it.
    for (engine::Transform* c : ground.GetTransform().Children()) {
      const engine::Mesh& m = *c->Object().GetComponent<engine::MeshRenderer>()->mesh;
      // Vertices at exactly zero are the unused start corners of unjoined marks and have no place
      // on the road.
      for (const Vector3& p : m.Vertices())
        if (p != Vector3{}) {
          EXPECT_NEAR(c->TransformPoint(p).y, 0.03f, 0.05f);
        }
    }
    // Straightens the kart out of the drift first. Together with the next run that makes 13 s,
    // well over the 5 s lifetime and the fade of about 1 s.
    drive(1, 0, false);
    drive(12, 0, false);
    EXPECT_TRUE(ground.GetTransform().Children().empty()) << "all faded away";
  }
  world.RemoveSystem(&physics);
}
