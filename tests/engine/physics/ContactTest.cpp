// Contact and trigger steps: sequence, normals, order, destruction while
// delivering, ignored pairs.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace engine::test {
namespace {

using PhysicsContacts = PhysicsTestWorld;

// The first line of each kind for one object, in order.
std::vector<std::string> KindsFor(const std::vector<std::string>& lines, const std::string& who) {
  // The colon is part of the prefix, so asking for "ball" does not also match an object named
  // "ball7". Runs folds repeated lines into one entry with a " x" suffix, which is why the tests
  // compare stay entries by their start only.
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(who + ":", 0) == 0) out.push_back(l);
  return Runs(out);
}

// Both objects log into one shared vector, and KindsFor later splits it by reporter. The normals
// and speeds stay in each log, so the two sides can be compared.
TEST_F(PhysicsContacts, SphereLandingOnBoxBeginsStaysAndEndsWithNormalsTowardsEachReporter) {
  std::vector<std::string> lines;
  // Centre at -0.5 with a height of 1 puts the top face at y = 0, so resting heights read directly
  // as distances above the ground.
  BoxCollider& ground = StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto& groundLog = ground.Object().AddComponent<EventLog>();
  groundLog.lines = &lines;
  Rigidbody& ball = Ball("ball", {0, 2, 0});
  auto& ballLog = ball.Object().AddComponent<EventLog>();
  ballLog.lines = &lines;

  // The 1.5 m fall takes about 0.55 s, which leaves most of the time for stay events at rest.
  Simulate(1.5f);  // falls, lands, rests
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.03f);  // centre one radius above the surface
  // The velocity is cleared as well, so nothing left from the landing carries over. At y = 5 the
  // ball cannot fall back within three steps and begin a second contact.
  ball.SetPosition({0, 5, 0});
  ball.SetVelocity({});
  Step(3);  // lifted clear: the contact ends

  auto seq = KindsFor(lines, "ball");
  // Exactly three entries also rules out flicker: a contact lost and regained while resting would
  // add another end and begin.
  ASSERT_EQ(seq.size(), 3u) << ::testing::PrintToString(seq);
  EXPECT_EQ(seq[0], "ball:begin:ground");
  EXPECT_EQ(seq[1].rfind("ball:stay:ground x", 0), 0u) << seq[1];
  EXPECT_EQ(seq[2], "ball:end:ground");
  auto groundSeq = KindsFor(lines, "ground");
  ASSERT_EQ(groundSeq.size(), 3u);
  EXPECT_EQ(groundSeq[0], "ground:begin:ball");
  EXPECT_EQ(groundSeq[2], "ground:end:ball");

  // The ball is told the ground pushes it up; the ground is told the ball pushes down.
  ASSERT_FALSE(ballLog.normals.empty());
  for (Vector3 n : ballLog.normals) EXPECT_GT(n.y, 0.99f);
  for (Vector3 n : groundLog.normals) EXPECT_LT(n.y, -0.99f);
  // Impact speed: about sqrt(2 g h) for the 1.5 m drop, the ball's minus the ground's.
  ASSERT_EQ(ballLog.relativeSpeeds.size(), 1u);
  // sqrt(2 * 9.81 * 1.5) is about 5.4. The ball sees -5.4 - 0 and the ground sees 0 - (-5.4), so
  // the signs are opposite. The tolerance leaves room for the fall being cut into whole steps.
  EXPECT_NEAR(ballLog.relativeSpeeds[0].y, -5.4f, 0.4f);
  EXPECT_NEAR(groundLog.relativeSpeeds[0].y, 5.4f, 0.4f);
}

// Whatever the kind, MakeGround puts the upper surface at y = 0, so one set of expectations serves
// them all.
enum class Ground { Box, Mesh, Terrain, HeavyCrate };
struct NormalCase {
  const char* name;
  Ground ground;
  bool groundFirst;  // creation order decides which side Bullet calls body 0
};

class PhysicsContactNormals : public PhysicsTestWorld, public ::testing::WithParamInterface<NormalCase> {
 protected:
  // Builds the object named "ground" and sets groundLog, so it must run before the test reads that
  // pointer. Each case places the object before adding its collider.
  void MakeGround(Ground kind) {
    SceneObject& g = Object("ground", {-5, -1, -5});
    switch (kind) {
      case Ground::Box: {
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().size = {10, 1, 10};
        break;
      }
      case Ground::Mesh:
        g.GetTransform().SetPosition({-5, 0, -5});
        // The corners are wound so that both triangles face up: for the first, (0, 0, 10) x (10,
        // 0, 10) points along +y. The quad spans -5 to 5 in x and z once the object is moved.
        g.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3});
        break;
      case Ground::Terrain: {
        auto& t = g.AddComponent<Terrain>();
        t.size = {10, 2, 10};
        // Nine samples make a 3 by 3 grid. Heights are fractions of size.y, so 0.5 * 2 = 1 above
        // the object's own position.
        t.SetHeights(3, std::vector<float>(9, 0.5f));  // flat at y = -1 + 1
        g.GetTransform().SetPosition({-5, -1, -5});
        g.AddComponent<TerrainCollider>();
        break;
      }
      case Ground::HeavyCrate: {
        // Here the ground is itself a moving body. The floor's top is at y = -1, exactly where the
        // crate's underside starts, so the crate is held up from the beginning.
        StaticBox("floor", {0, -1.5f, 0}, {10, 1, 10});
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<Rigidbody>().mass = 1000;
        g.AddComponent<BoxCollider>().size = {4, 1, 4};
        break;
      }
    }
    groundLog = &g.AddComponent<EventLog>();
    // The crate also touches the floor, whose normals point up and would fail the downward check,
    // so only those from the ball are wanted.
    groundLog->normalsFrom = "ball";
  }
  // Null until MakeGround has run; the component belongs to the ground object, not to the fixture.
  EventLog* groundLog = nullptr;
};

TEST_P(PhysicsContactNormals, NormalPointsTowardsTheReporter) {
  const NormalCase& c = GetParam();
  // Exactly one of the two MakeGround calls runs, before or after the ball is created. The normals
  // must come out the same either way, so a sign taken from the body order would fail one case of
  // each pair.
  if (c.groundFirst) MakeGround(c.ground);
  // Off centre, so the ball does not come down exactly on the mesh's diagonal or on the terrain's
  // middle sample, which both pass through x = z = 0.
  Rigidbody& ball = Ball("ball", {0.3f, 1.5f, 0.2f});
  auto& ballLog = ball.Object().AddComponent<EventLog>();
  if (!c.groundFirst) MakeGround(c.ground);
  Simulate(1.0f);
  ASSERT_FALSE(ballLog.normals.empty());
  ASSERT_FALSE(groundLog->normals.empty());
  for (Vector3 n : ballLog.normals) EXPECT_GT(n.y, 0.99f);
  for (Vector3 n : groundLog->normals) EXPECT_LT(n.y, -0.99f);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.03f);
}

// Each ground appears once per creation order. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grounds, PhysicsContactNormals,
                         ::testing::Values(NormalCase{"BoxFirst", Ground::Box, true}, NormalCase{"BoxLast", Ground::Box, false},
                                           NormalCase{"MeshFirst", Ground::Mesh, true},
                                           NormalCase{"MeshLast", Ground::Mesh, false},
                                           NormalCase{"TerrainFirst", Ground::Terrain, true},
                                           NormalCase{"TerrainLast", Ground::Terrain, false},
                                           NormalCase{"BodyFirst", Ground::HeavyCrate, true},
                                           NormalCase{"BodyLast", Ground::HeavyCrate, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, BodyOfSeveralCollidersRestsWithoutFlicker) {
  std::vector<std::string> lines;
  SceneObject& road = Object("road", {-5, 0, -5});
  road.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3});
  // With a half height of 0.25 the cart starts with its underside on the road, so there is no drop
  // or bounce to explain away an end event.
  SceneObject& cart = Object("cart", {0, 0.25f, 0});
  auto& rb = cart.AddComponent<Rigidbody>();
  rb.FreezeRotation(true, true, true);
  cart.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
  // The second box continues the first along z, from 0.5 to 1.5, and belongs to the same body. The
  // cart's log must not report an end while either part keeps touching.
  SceneObject& nose = Object("nose", {0, 0.25f, 1}, &cart.GetTransform());
  nose.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
  cart.AddComponent<EventLog>().lines = &lines;
  Simulate(2.0f);
  auto seq = Runs(lines);
  // Both parts touch the road from the first step to the last: begins, then stays only.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "cart:end:road"), 0) << ::testing::PrintToString(seq);
  EXPECT_NEAR(rb.Position().y, 0.25f, 0.01f);
  EXPECT_LT(std::fabs(rb.Velocity().y), 0.01f);
}

// More touching pairs than the contact pools hold (512): the rest come from
// the heap and every ball still rests on the floor.
TEST_F(PhysicsContacts, MoreContactsThanThePoolsHoldAllWork) {
  // The grid below runs from -25 to 25 in x and to 23 in z, well inside the floor's edges at 30.
  StaticBox("floor", {0, -0.5f, 0}, {60, 1, 60});
  std::vector<Rigidbody*> balls;
  // Balls stand 2 m apart, so they never touch each other and each makes one pair with the floor:
  // 640 pairs. Starting at 0.45 they overlap the floor by 0.05, so the pairs all exist together
  // from the start.
  for (int i = 0; i < 640; ++i)
    balls.push_back(&Ball("ball" + std::to_string(i), {float(i % 26) * 2 - 25, 0.45f, float(i / 26) * 2 - 25}));
  Simulate(1.0f);
  int resting = 0;
  // Counting keeps a failure to one number instead of hundreds of lines. A ball without a working
  // contact would have fallen far below this band.
  for (Rigidbody* b : balls) resting += std::fabs(b->Position().y - 0.5f) < 0.02f ? 1 : 0;
  EXPECT_EQ(resting, int(balls.size()));
}

TEST_F(PhysicsContacts, ContactBufferIsFilledUpToItsLength) {
  struct Grab : Component {
    // The -1 values show that no stay event arrived, which a plain 0 could not tell from an empty
    // contact.
    int count = -1, written = -1;
    ContactPoint buf[2];
    void OnContactStay(const Collision& c) override {
      // Each stay overwrites the last, so the test sees the final step. The buffer holds two on
      // purpose: contactCount must still give the full number while GetContacts stops at the
      // length passed in.
      count = c.contactCount;
      written = c.GetContacts(buf, 2);
    }
  };
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = Object("crate", {0, 0.6f, 0});
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<BoxCollider>();
  auto& grab = crate.AddComponent<Grab>();
  Simulate(1.0f);
  EXPECT_EQ(grab.count, 4);  // a box resting flat touches at its four corners
  EXPECT_EQ(grab.written, 2);
  EXPECT_EQ(grab.buf[0].thisCollider, crate.GetComponent<BoxCollider>());
  EXPECT_EQ(grab.buf[0].otherCollider->Object().name, "ground");
  EXPECT_LE(grab.buf[0].separation, physics.contactOffset);
}

TEST_F(PhysicsContacts, TriggerReportsEnterStayExitToBothSidesAndPushesNothing) {
  std::vector<std::string> lines;
  BoxCollider& zone = StaticBox("zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  zone.Object().AddComponent<EventLog>().lines = &lines;
  Rigidbody& ball = Ball("ball", {-3, 0, 0}, 0.25f);
  ball.useGravity = false;
  ball.Object().AddComponent<EventLog>().lines = &lines;
  // The zone spans x = -1 to 1. The ball's centre crosses those faces at 0.4 s and 0.8 s and ends
  // near x = 4.5, so enter, stay and exit all fall within the run.
  ball.SetVelocity({5, 0, 0});
  Simulate(1.5f);  // passes through the 2 m zone at 5 m/s

  EXPECT_NEAR(ball.Velocity().x, 5.0f, 1e-3f);  // not slowed by the trigger
  auto seq = KindsFor(lines, "zone");
  ASSERT_EQ(seq.size(), 3u) << ::testing::PrintToString(seq);
  EXPECT_EQ(seq[0], "zone:enter:ball");
  EXPECT_EQ(seq[1].rfind("zone:stay:ball x", 0), 0u);
  EXPECT_EQ(seq[2], "zone:exit:ball");
  auto ballSeq = KindsFor(lines, "ball");
  ASSERT_EQ(ballSeq.size(), 3u);
  EXPECT_EQ(ballSeq[0], "ball:enter:zone");
  EXPECT_EQ(ballSeq[2], "ball:exit:zone");
}

// The parameter is only a selector for the switch in the test, which picks the body's shape.
class PhysicsTriggerShapes : public PhysicsTestWorld, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsTriggerShapes, BodyDeepInsideAVolumeStaysInsideUntilItLeaves) {
  // A checkpoint-sized volume; the body spends many steps wholly inside it.
  std::vector<std::string> lines;
  // The zone spans x = -6 to 6. At 6 m/s from x = -9 the centre is inside from 0.5 s to 2.5 s, and
  // the body ends at x = 9, clear of it.
  BoxCollider& zone = StaticBox("zone", {0, 0, 0}, {12, 6, 6});
  zone.isTrigger = true;
  zone.Object().AddComponent<EventLog>().lines = &lines;
  SceneObject& body = Object("body", {-9, 0, 0});
  auto& rb = body.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.FreezeRotation(true, true, true);
  switch (GetParam()) {
    case 0: body.AddComponent<SphereCollider>(); break;
    case 1: body.AddComponent<BoxCollider>().size = {1, 0.5f, 2}; break;
    case 2: body.AddComponent<CapsuleCollider>().direction = 2; break;
    default: {  // two parts
      body.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
      Object("nose", {0, 0, 1}, &body.GetTransform()).AddComponent<BoxCollider>().size = {1, 0.5f, 1};
    }
  }
  rb.SetVelocity({6, 0, 0});
  Simulate(3.0f);
  // Each collider is its own pair: follow the one on the body's object.
  std::vector<std::string> mine;
  // The size test comes first because size() - 5 is unsigned and would wrap for a shorter line.
  // Filtering must precede Runs: lines about "nose" in between would split the stays into several
  // entries.
  for (const auto& l : lines)
    if (l.size() > 5 && l.compare(l.size() - 5, 5, ":body") == 0) mine.push_back(l);
  auto seq = Runs(mine);
  ASSERT_EQ(seq.size(), 3u) << ::testing::PrintToString(seq);
  EXPECT_EQ(seq[0], "zone:enter:body");
  EXPECT_EQ(seq[1].rfind("zone:stay:body x", 0), 0u);
  EXPECT_EQ(seq[2], "zone:exit:body");
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsTriggerShapes, ::testing::Values(0, 1, 2, 3));

TEST_F(PhysicsContacts, StepsReachTheBodysObjectForAChildCollider) {
  std::vector<std::string> lines;
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& kart = Object("kart", {0, 1, 0});
  kart.AddComponent<Rigidbody>();
  kart.AddComponent<EventLog>().lines = &lines;
  // The only collider is on the child and the only body is on the parent. Both objects carry a
  // log, and both must hear of the landing.
  SceneObject& shell = Object("shell", {0, 1, 0}, &kart.GetTransform());
  shell.AddComponent<SphereCollider>();
  shell.AddComponent<EventLog>().lines = &lines;
  Simulate(1.0f);
  auto kartSeq = KindsFor(lines, "kart");
  auto shellSeq = KindsFor(lines, "shell");
  ASSERT_FALSE(kartSeq.empty());
  ASSERT_FALSE(shellSeq.empty());
  EXPECT_EQ(kartSeq[0], "kart:begin:ground");
  EXPECT_EQ(shellSeq[0], "shell:begin:ground");
}

TEST_F(PhysicsContacts, DeliveryOrderFollowsCreationNotMemory) {
  // Three balls land at the same step; begins arrive in the order the colliders were created.
  std::vector<std::string> lines;
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  // The order c, a, b is not alphabetical, so delivery sorted by name would give a different list.
  // Equal heights make the landings fall in the same step.
  for (const char* name : {"c", "a", "b"}) {
    float x = name[0] == 'a' ? 0.f : (name[0] == 'b' ? 3.f : -3.f);
    Ball(name, {x, 1, 0}).Object().AddComponent<EventLog>().lines = &lines;
  }
  Simulate(1.0f);
  std::vector<std::string> begins;
  for (const auto& l : lines)
    if (l.find(":begin:") != std::string::npos) begins.push_back(l);
  // Comparing the whole list also checks that each ball begins just once.
  EXPECT_EQ(begins, (std::vector<std::string>{"c:begin:ground", "a:begin:ground", "b:begin:ground"}));
}

TEST_F(PhysicsContacts, HandlerMayDestroyWhatItHits) {
  // A projectile destroys itself on its first contact; the target still hears of it,
  // the projectile gets nothing more, and nothing dangles.
  struct SelfDestruct : Component {
    int begins = 0, total = 0;
    void OnContactBegin(const Collision&) override {
      ++begins;
      ++total;
      // Runs while contacts are still being delivered, so the object must stay valid until this
      // delivery is over.
      GetWorld().Destroy(Object());
    }
    void OnContactStay(const Collision&) override { ++total; }
  };
  std::vector<std::string> lines;
  BoxCollider& wall = StaticBox("wall", {0, 0, 0}, {1, 4, 4});
  wall.Object().AddComponent<EventLog>().lines = &lines;
  Rigidbody& shot = Ball("shot", {-2, 0, 0}, 0.2f);
  shot.useGravity = false;
  shot.SetVelocity({10, 0, 0});
  auto& sd = shot.Object().AddComponent<SelfDestruct>();
  // Turns false once the component is freed, so the loop can tell when to stop. The plain
  // reference sd must not be used after that.
  Ref<SelfDestruct> ref(sd);
  Step(1);
  // The wall's near face is 1.5 m away, reached in under 0.15 s at 10 m/s. The limit of 30 only
  // keeps a missed hit from looping forever.
  for (int i = 0; i < 30 && ref; ++i) {
    EXPECT_LE(ref->total, 1);
    Step(1);
  }
  EXPECT_FALSE(ref);  // freed at the end of its frame
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wall:begin:shot"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wall:end:shot"), 0);  // gone, not separated
  // The shot had the only body, and the wall's collider is the one left.
  EXPECT_EQ(physics.BodyCount(), 0);
  EXPECT_EQ(physics.ColliderCount(), 1);
}

TEST_F(PhysicsContacts, IgnoredPairsPassThroughEachOther) {
  BoxCollider& floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& ghost = Ball("ghost", {0, 1, 0});
  // A control: it lands on the same floor, so the rule must affect only the named pair and not the
  // floor as a whole.
  Rigidbody& solid = Ball("solid", {-3, 1, 0});
  physics.IgnoreCollision(*ghost.Object().GetComponent<SphereCollider>(), floor);
  // Asked with the arguments swapped, since the rule must not depend on their order.
  EXPECT_TRUE(physics.IsCollisionIgnored(floor, *ghost.Object().GetComponent<SphereCollider>()));
  Simulate(1.0f);
  // One second of free fall is about 4.9 m, which takes the ball from 1 to near -3.9.
  EXPECT_LT(ghost.Position().y, -2.0f);  // fell through
  EXPECT_NEAR(solid.Position().y, 0.5f, 0.03f);

  // Lifting the rule mid-fall makes the floor solid again for the other ball.
  Rigidbody& second = Ball("second", {3, 1, 0});
  // The rule is set and lifted again before the next step, so this ball must land like any other.
  physics.IgnoreCollision(*second.Object().GetComponent<SphereCollider>(), floor);
  physics.IgnoreCollision(*second.Object().GetComponent<SphereCollider>(), floor, false);
  Simulate(1.0f);
  EXPECT_NEAR(second.Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsContacts, IgnoredLayersDoNotTouch) {
  BoxCollider& floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  floor.Object().layer = 3;
  Rigidbody& ball = Ball("ball", {0, 1, 0});
  ball.Object().layer = 5;
  physics.IgnoreLayerCollision(3, 5);
  // The layers are given in the opposite order here to show that the rule is symmetric.
  EXPECT_TRUE(physics.IsLayerCollisionIgnored(5, 3));
  Simulate(1.0f);
  EXPECT_LT(ball.Position().y, -2.0f);
}

TEST_F(PhysicsContacts, SwitchingAColliderOffEndsItsPairsQuietly) {
  std::vector<std::string> lines;
  BoxCollider& ground = StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  // Starts at its resting height, so the contact already exists when the ground is switched off.
  Rigidbody& ball = Ball("ball", {0, 0.5f, 0});
  ball.Object().AddComponent<EventLog>().lines = &lines;
  Simulate(0.2f);
  ground.Object().SetActive(false);
  Simulate(0.2f);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ball:end:ground"), 0);
  // After 0.2 s of free fall the ball has dropped about 0.2 m, to near 0.3.
  EXPECT_LT(ball.Position().y, 0.4f);  // falling: the ground is gone
  ground.Object().SetActive(true);
  // Switching back on must register the ground's collider again, once: ground plus ball makes two.
  EXPECT_EQ(physics.ColliderCount(), 2);
}

}  // namespace
}  // namespace engine::test
