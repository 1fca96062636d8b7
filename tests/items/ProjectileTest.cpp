/*
 * Projectiles are checked in two ways: by stepping a small physics world and watching their
 * motion, and by handing hand-made contacts straight to OnContactBegin. A test builds its own
 * world, sets the projectile's fields before Flush and, where the launch matters, calls Initialize
 * with the properties from CastFrom. Listeners then count the events while the projectile's fields
 * tell why it ended. A projectile can be removed while the world steps, so tests that run past its
 * end hold an engine::Ref and test it before touching the projectile again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "items/SpawnedProjectileItem.h"
#include "kart/Markers.h"
#include "tests/items/ItemsTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using items_test::ItemsTestWorld;

namespace {

// Fills in the cast without castCollider or allKarts. Tests that need the caster protected or a
// target to home on add these to the result before Initialize. The kart may be null, and
// castGravity points up, not down.
ItemCastProperties CastFrom(Kart* kart, Vector3 point, Vector3 dir, Vector3 velocity = {}) {
  ItemCastProperties p;
  p.castKart = kart;
  p.castPoint = point;
  p.castDirection = dir;
  p.castRotation = engine::Quaternion::LookRotation(dir);
  p.castKartVelocity = velocity;
  p.castGravity = {0, 1, 0};
  return p;
}

// A collision as the physics world hands it over, with hand-made contacts.
struct FakeCollision {
  // The collision points into this array, so the object has to outlive the call that receives c,
  // and a copy would still refer to the first object's points. There is room for two contacts,
  // which makes 2 the largest valid count.
  engine::ContactPoint points[2];
  engine::Collision c;
  FakeCollision(engine::Collider& other, Vector3 normal, int count) {
    // Both points get the same collider and normal, so a count of 2 stands for one flat touch
    // reported twice.
    for (auto& p : points) {
      p.otherCollider = &other;
      p.normal = normal;
    }
    c.collider = &other;
    c.contacts = points;
    c.contactCount = count;
  }
};

}  // namespace

TEST(Projectile, LaunchWithTheKartsSpeedAndCruiseAboveIt) {
  ItemsTestWorld w;
  w.AddPlane();
  SpawnedProjectileItem& p = w.AddProjectile({0, 0.5f, 0});
  // With no speed of its own, the projectile's velocity right after the launch is the kart's 20
  // m/s alone.
  p.startSpeed = 0;
  p.targetSpeed = 40;
  p.homingAccuracy = 0;
  w.Flush();
  // The kart's velocity comes from the properties, so a null caster still passes it on. It also
  // raises the cruising speed: 40 + 20 = 60.
  p.Initialize(CastFrom(nullptr, {0, 0.5f, 0}, {0, 0, 1}, {0, 0, 20}));
  EXPECT_FLOAT_EQ(p.targetSpeed, 60.0f);
  EXPECT_NEAR(p.rb->Velocity().z, 20.0f, 1e-4f) << "starts with the kart's velocity";
  w.Simulate(1.0f);
  EXPECT_NEAR(p.rb->Velocity().z, 60.0f, 1.0f) << "drives towards 60 m/s";
  EXPECT_TRUE(p.grounded);
}

TEST(Projectile, LaunchHeightTiltsTheLaunchUp) {
  ItemsTestWorld w;
  SpawnedProjectileItem& p = w.AddProjectile({0, 2, 0});
  // A launch height of 1 adds as much up as there is forward: (0, 1, 1) normalized has y = 0.707,
  // so 10 m/s gives about 7.07 m/s upwards.
  p.launchHeight = 1;
  p.startSpeed = 10;
  p.inheritKartSpeed = false;
  w.Flush();
  p.Initialize(CastFrom(nullptr, {0, 2, 0}, {0, 0, 1}));
  EXPECT_NEAR(p.moveDir.y, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(p.rb->Velocity().y, 10 * std::sqrt(0.5f), 1e-3f);
}

TEST(Projectile, CasterIsSafeForHalfASecondThenHitUnlessCanHitCasterIsOff) {
  for (bool canHitCaster : {true, false}) {
    ItemsTestWorld w;
    w.AddPlane();
    ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0});
    // The projectile sits inside the caster's box and stays there.
    SpawnedProjectileItem& p = w.AddProjectile({0, 1.0f, 0.5f});
    // Homing, added gravity and the kart's speed are switched off, so the position set before the
    // steps decides what the projectile touches.
    p.homingAccuracy = 0;
    p.canHitCaster = canHitCaster;
    p.gravityAdd = 0;
    p.inheritKartSpeed = false;
    w.Flush();
    ItemCastProperties props = CastFrom(caster.kart.Get(), {0, 0.8f, 0}, {0, 0, 1});
    // CastFrom leaves the collider out, and the protection concerns this very collider, so it has
    // to be set before Initialize.
    props.castCollider = caster.kartCol;
    p.Initialize(props);
    int spins = 0;
    caster.kart->spinOutEvent.AddListener([&] { ++spins; });
    engine::Ref<SpawnedProjectileItem> ref(&p);
    // 0.48 s stays just short of the half second. Putting the projectile back during the run keeps
    // it inside the kart in spite of its own drive and the solver's push.
    w.SimulateWith(0.48f, [&](int) {
      if (ref) p.rb->SetPosition({0, 1.0f, 0.5f});
    });
    // The rest of the loop body uses p directly, so the test has to stop here if the projectile is
    // already gone.
    ASSERT_TRUE(ref) << EndReasonName(p.endReason) << " at " << p.lifeTime;
    EXPECT_EQ(spins, 0) << "protected for casterIgnoreTime";
    // Out and back in once the protection ends: a fresh touch.
    p.rb->SetPosition({0, 1.0f, 5});
    // These steps let the old contact end and carry the lifetime past the half second, so that the
    // return counts as a new touch.
    w.Step(3);
    w.SimulateWith(0.2f, [&](int) {
      if (ref) p.rb->SetPosition({0, 1.0f, 0.5f});
    });
    EXPECT_EQ(spins, canHitCaster ? 1 : 0);
    // A hit on the caster also uses the projectile up, so the reference is empty in just the case
    // where the kart spun.
    EXPECT_EQ(!ref, canHitCaster);
  }
}

TEST(Projectile, WallBouncesCountUntilTheOneAfterMaxBounces) {
  ItemsTestWorld w;
  engine::SceneObject& wall = w.AddBox({0, 1, 10}, {20, 2, 1}, false, "wall");
  SpawnedProjectileItem& p = w.AddProjectile({0, 0.5f, 0});
  p.homingAccuracy = 0;
  p.targetSpeed = 40;
  // Keeps the cast out of the target speed, so the halving below starts from exactly 40.
  p.maintainKartSpeed = false;
  p.bounceReflectForce = 0.5f;
  w.Flush();
  p.Initialize(CastFrom(nullptr, {0, 0.5f, 0}, {0, 0, 1}));
  int collides = 0, destroys = 0;
  p.collideEvent.AddListener([&] { ++collides; });
  p.destroyEvent.AddListener([&] { ++destroys; });
  auto& col = *wall.GetComponent<engine::Collider>();
  for (int i = 1; i <= 3; ++i) {
    // The normal alternates so that it faces the incoming direction: flying +z meets a normal of
    // -z, and after the reflection -z meets +z. The target speed goes 40, 20, 10, 5.
    FakeCollision hit(col, {0, 0, i % 2 ? -1.0f : 1.0f}, 1);
    p.OnContactBegin(hit.c);
    EXPECT_EQ(p.bounces, i);
    EXPECT_EQ(collides, i);
    EXPECT_FLOAT_EQ(p.targetSpeed, 40.0f * std::pow(0.5f, float(i))) << "halves at every bounce";
    EXPECT_NEAR(p.moveDir.z, i % 2 ? -1.0f : 1.0f, 1e-5f) << "reflected";
  }
  EXPECT_FALSE(p.Destroyed());
  // After three bounces the projectile flies towards -z, and this contact is the one too many. It
  // ends the projectile without another collide event.
  FakeCollision fourth(col, {0, 0, -1}, 1);
  p.OnContactBegin(fourth.c);
  EXPECT_TRUE(p.Destroyed());
  EXPECT_EQ(p.endReason, SpawnedProjectileItem::EndReason::TooManyBounces);
  EXPECT_EQ(collides, 3) << "the fourth bounce destroys instead";
  EXPECT_EQ(destroys, 1);
}

TEST(Projectile, TwoContactPointsReflectTwiceAndAWallCanDestroy) {
  ItemsTestWorld w;
  engine::SceneObject& wall = w.AddBox({0, 1, 10}, {20, 2, 1}, false, "wall");
  auto& col = *wall.GetComponent<engine::Collider>();
  // A wall at 45 degrees to the flight, so that one reflection and two give clearly different
  // directions.
  const Vector3 n = Vector3{-1, 0, -1}.Normalized();
  for (int count : {1, 2}) {
    SpawnedProjectileItem& p = w.AddProjectile({0, 0.5f, 0});
    p.homingAccuracy = 0;
    w.Flush();
    p.Initialize(CastFrom(nullptr, {0, 0.5f, 0}, {0, 0, 1}));
    FakeCollision hit(col, n, count);
    p.OnContactBegin(hit.c);
    EXPECT_EQ(p.bounces, count);
    // With n = (-0.707, 0, -0.707) the dot product is -0.707, so one reflection turns (0, 0, 1)
    // into (-1, 0, 0). Reflecting that about the same normal leads back to (0, 0, 1): two contacts
    // send the projectile on as it came, yet count as two bounces.
    Vector3 once = Vector3{0, 0, 1} - n * (2 * Vector3::Dot({0, 0, 1}, n));
    Vector3 expect = count == 1 ? once : once - n * (2 * Vector3::Dot(once, n));
    EXPECT_NEAR(p.moveDir.x, expect.x, 1e-5f) << count << " contacts";
    EXPECT_NEAR(p.moveDir.z, expect.z, 1e-5f) << count << " contacts";
  }
  SpawnedProjectileItem& rocket = w.AddProjectile({0, 0.5f, 0});
  rocket.destroyOnWallHit = true;
  w.Flush();
  // The projectile was not launched; the contact alone has to end it, at the first touch and
  // whatever bounces are left.
  FakeCollision hit(col, {0, 0, -1}, 1);
  rocket.OnContactBegin(hit.c);
  EXPECT_EQ(rocket.endReason, SpawnedProjectileItem::EndReason::WallHit);
  // Ground contacts (normal up) are no wall: ignored.
  SpawnedProjectileItem& rolling = w.AddProjectile({0, 0.5f, 0});
  w.Flush();
  // The collider is the same wall as before and only the normal differs, which shows that the
  // normal decides what counts as a wall.
  FakeCollision ground(col, {0, 1, 0}, 1);
  rolling.OnContactBegin(ground.c);
  EXPECT_EQ(rolling.bounces, 0);
  EXPECT_FALSE(rolling.Destroyed());
}

TEST(Projectile, AKartTouchedAtTwoPointsSpinsOutOnceAndHearsTwoCollides) {
  ItemsTestWorld w;
  w.AddPlane();
  ItemCaster& target = w.AddCasterKart({0, 0.8f, 10});
  SpawnedProjectileItem& p = w.AddProjectile({0, 0.5f, 0});
  w.Flush();
  int collides = 0, spins = 0;
  p.collideEvent.AddListener([&] { ++collides; });
  target.kart->spinOutEvent.AddListener([&] { ++spins; });
  // Both contacts arrive in one call. The first already ends the projectile, but the second is
  // still worked through, hence two collide events.
  FakeCollision hit(*target.kartCol, {0, 0, -1}, 2);
  p.OnContactBegin(hit.c);
  EXPECT_EQ(collides, 2);
  EXPECT_EQ(spins, 1) << "the kart ignores the second spin-out";
  EXPECT_EQ(p.endReason, SpawnedProjectileItem::EndReason::KartHit);
}

TEST(Projectile, HomingChoosesWithinRangeAheadAndByDirectionOrDistance) {
  struct Case {
    const char* what;
    std::vector<Vector3> karts;
    bool inFront;
    int expect;  // index into karts, -1 for none
  };
  // The last three cases pit direction against distance. (6, 8) is 10 m away with a cosine of 0.8,
  // while (2, 20) is 20.1 m away with 0.995, so the flag alone flips the choice. The mirrored pair
  // at x = 3 and -3 ties on both measures.
  const Case cases[] = {
      {"31 m away is out of range", {{0, 0.8f, 31}}, true, -1},
      {"straight behind is never chosen", {{0, 0.8f, -10}}, true, -1},
      {"30 m away is in range", {{0, 0.8f, 29.9f}}, true, 0},
      {"more nearly ahead wins", {{6, 0.8f, 8}, {2, 0.8f, 20}}, true, 1},
      {"nearer wins", {{6, 0.8f, 8}, {2, 0.8f, 20}}, false, 0},
      {"equal: the earlier wins", {{3, 0.8f, 10}, {-3, 0.8f, 10}}, true, 0},
  };
  for (const Case& c : cases) {
    ItemsTestWorld w;
    w.AddPlane();
    ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0}, "caster");
    std::vector<Kart*> karts;
    for (Vector3 pos : c.karts) karts.push_back(&w.AddKart({.position = pos}, "target"));
    SpawnedProjectileItem& p = w.AddProjectile({0, 0.8f, 0});
    p.prioritizeKartsInFront = c.inFront;
    w.Flush();
    ItemCastProperties props = CastFrom(caster.kart.Get(), {0, 0.8f, 0}, {0, 0, 1});
    // The caster is in the list too and stands right at the projectile. Were it not passed over,
    // it would be the nearest kart, and the cases expecting no target would fail.
    props.allKarts.push_back(caster.kart);
    for (Kart* k : karts) props.allKarts.push_back(k);
    p.Initialize(props);
    Kart* expect = c.expect < 0 ? nullptr : karts[size_t(c.expect)];
    EXPECT_EQ(p.targetKart.Get(), expect) << c.what;
  }
}

TEST(Projectile, AWallBlocksTheSightOfATarget) {
  ItemsTestWorld w;
  w.AddPlane();
  Kart& target = w.AddKart({.position = {0, 0.8f, 20}}, "target");
  // The wall stands halfway, 3 m to either side and up to y = 2.5, so it covers the straight line
  // at 0.8 m. The target at 20 m is within range, which leaves sight as the only obstacle.
  w.AddBox({0, 1, 10}, {6, 3, 0.5f});
  SpawnedProjectileItem& p = w.AddProjectile({0, 0.8f, 0});
  w.Flush();
  ItemCastProperties props = CastFrom(nullptr, {0, 0.8f, 0}, {0, 0, 1});
  props.allKarts.push_back(&target);
  p.Initialize(props);
  EXPECT_EQ(p.targetKart.Get(), nullptr);
  p.useLineOfSight = false;
  // Changing the flag does not choose a target by itself, so the search is run again in the same
  // scene.
  p.FindHomingTarget();
  EXPECT_EQ(p.targetKart.Get(), &target);
}

TEST(Projectile, AirborneWithoutMoveInAirCoasts) {
  ItemsTestWorld w;  // no ground at all
  SpawnedProjectileItem& p = w.AddProjectile({0, 50, 0});
  p.targetSpeed = 40;
  p.homingAccuracy = 0;
  p.inheritKartSpeed = false;
  p.startSpeed = 10;
  w.Flush();
  p.Initialize(CastFrom(nullptr, {0, 50, 0}, {0, 0, 1}));
  // Half a second at about 10 m/s² of the projectile's own gravity gives the 5 m/s of fall
  // expected below, as the body has engine gravity switched off.
  w.Simulate(0.5f);
  EXPECT_FALSE(p.grounded);
  EXPECT_NEAR(p.rb->Velocity().z, 10.0f, 1e-3f) << "no drive, no friction in the air";
  EXPECT_NEAR(p.rb->Velocity().y, -5.0f, 0.25f) << "its own gravity only";
  // With moveInAir the drive acts in the air too.
  p.moveInAir = true;
  w.Simulate(0.5f);
  EXPECT_GT(p.rb->Velocity().z, 30.0f);
}

TEST(Projectile, OneThatFallsOffTheWorldIsRemoved) {
  ItemsTestWorld w;
  SpawnedProjectileItem& p = w.AddProjectile({0, 5, 0});
  // From y = 5 the fall to the floor is 25 m, about 2.2 s at 10 m/s², well inside the 4 s
  // simulated.
  p.worldFloor = -20;
  p.homingAccuracy = 0;
  w.Flush();
  p.Initialize(CastFrom(nullptr, {0, 5, 0}, {0, 0, 1}));
  int destroys = 0;
  p.destroyEvent.AddListener([&] { ++destroys; });
  engine::Ref<SpawnedProjectileItem> ref(&p);
  w.Simulate(4.0f);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(destroys, 1);
}

TEST(Projectile, FliesIntoATargetAheadAndSpinsItOut) {
  ItemsTestWorld w;
  w.AddPlane();
  ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0}, "caster");
  Kart& target = w.AddKart({.position = {3, 0.8f, 20}}, "target");
  SpawnedProjectileItem& p = w.AddProjectile({0, 0.6f, 2.2f});
  p.targetSpeed = 40;
  p.startSpeed = 20;
  // Makes a mix-up visible: if the kart were taken for a wall, the end reason would be a wall hit.
  p.destroyOnWallHit = true;
  w.Flush();
  ItemCastProperties props = CastFrom(caster.kart.Get(), {0, 0.8f, 0}, {0, 0, 1});
  props.castCollider = caster.kartCol;
  props.allKarts = {caster.kart, engine::Ref<Kart>(&target)};
  p.Initialize(props);
  ASSERT_EQ(p.targetKart.Get(), &target);
  Kart* hit = nullptr;
  p.hitKartEvent.AddListener([&](Kart& k) { hit = &k; });
  const char* end = "none";
  // The reason is noted while the projectile still exists, because p may not be read once the loop
  // has ended with it removed.
  p.destroyEvent.AddListener([&] { end = EndReasonName(p.endReason); });
  engine::Ref<SpawnedProjectileItem> ref(&p);
  // The reference ends the loop as soon as the projectile is gone; 75 steps are only the upper
  // bound for a miss.
  for (int i = 0; i < 75 && ref; ++i) w.Step();
  EXPECT_STREQ(end, "kartHit");
  EXPECT_EQ(hit, &target);
  EXPECT_TRUE(target.spinningOut);
}

TEST(Projectile, KeepsToTheGroundUpAHillAndAcrossABankedSlope) {
  // A 15 degree hill rising along +z, and the same slope banked across the path.
  struct Case {
    const char* what;
    engine::Quaternion tilt;
    Vector3 dir;
  };
  const Case cases[] = {{"up a hill", engine::Quaternion::Euler(-15, 0, 0), {0, 0, 1}},
                        {"across a bank", engine::Quaternion::Euler(0, 0, 15), {0, 0, 1}}};
  for (const Case& c : cases) {
    ItemsTestWorld w;
    engine::SceneObject& ground = w.AddPlane(0, 400, 8, "slope");
    ground.GetTransform().SetRotation(c.tilt);
    const Vector3 up = c.tilt * Vector3{0, 1, 0};
    // The start is measured along the surface normal: the 0.5 m sphere begins 0.05 m clear of the
    // slope.
    SpawnedProjectileItem& p = w.AddProjectile(up * 0.55f);
    p.targetSpeed = 40;
    p.startSpeed = 20;
    p.gravityAdd = -20;
    // The pull follows the ground's normal instead of the world's down, so it presses the
    // projectile onto the slope and does not drag it sideways off the bank.
    p.gravityIsGroundNormal = true;
    p.groundCheckDistance = 1.4f;
    p.homingAccuracy = 0;
    w.Flush();
    p.Initialize(CastFrom(nullptr, up * 0.55f, c.dir));
    int grounded = 0, steps = 0;
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
      w.Step();
      ++steps;
      grounded += p.grounded ? 1 : 0;
      float height = Vector3::Dot(p.rb->Position(), up);  // above the slope's plane through the origin
      worst = std::max(worst, height);
    }
    // A tenth of the steps may be airborne, which leaves room for the initial drop and small hops.
    EXPECT_GE(grounded, steps * 9 / 10) << c.what;
    // A resting sphere has its centre at 0.5 m, so the limit allows about 0.7 m of lift.
    EXPECT_LT(worst, 1.2f) << c.what << ": never flies off the surface";
    EXPECT_GT(Vector3::Dot(p.rb->Velocity(), c.tilt * c.dir), 30.0f) << c.what << ": drives along the surface";
  }
}
