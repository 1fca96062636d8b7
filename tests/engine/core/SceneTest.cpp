#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Appends "<name>:<step>" for every step it receives.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Note(const char* step) { log->push_back(name + ":" + step); }
  void OnCreate() override { Note("create"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnActivate() override { Note("activate"); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }
};

struct Counter : Component {
  int frames = 0, steps = 0;
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++steps; }
};

}  // namespace

TEST(Scene, StepOrderWithinAFrame) {
  std::vector<std::string> log;  // outlives the world, whose end logs destroy steps
  World world;
  auto& a = world.CreateObject("a");
  a.AddComponent<Recorder>(&log, "A");
  a.AddComponent<Recorder>(&log, "B");
  world.Tick(0.02f);  // exactly one physics step
  std::vector<std::string> expected = {"A:create", "A:activate", "B:create", "B:activate", "A:start",
                                       "B:start",  "A:physics",  "B:physics", "A:frame",   "B:frame"};
  EXPECT_EQ(log, expected);
}

TEST(Scene, FixedStepsFollowGameTime) {
  World world;
  auto& c = world.CreateObject("c").AddComponent<Counter>();
  for (int i = 0; i < 10; ++i) world.Tick(0.01f);  // 0.1 s of game time at 0.02 s a step
  EXPECT_EQ(c.steps, 5);
  EXPECT_EQ(c.frames, 10);
  world.time.timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) world.Tick(0.01f);
  EXPECT_EQ(c.steps, 5) << "no physics step runs at time scale 0";
  EXPECT_EQ(c.frames, 20);
  world.time.timeScale = 1.0f;
  world.Tick(1.0f);  // a stall: at most maxStepsPerFrame steps
  EXPECT_EQ(c.steps, 10);
}

TEST(Scene, HierarchyPosesAndConversions) {
  World world;
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child", &parent.GetTransform());
  parent.GetTransform().SetPose({10, 0, 0}, Quaternion::AngleAxis(90, Vector3::Up()));
  child.GetTransform().SetLocalPosition({0, 0, 2});
  Vector3 p = child.GetTransform().Position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  Vector3 local = parent.GetTransform().InverseTransformPoint({12, 0, 0});
  EXPECT_NEAR(local.z, 2, 1e-4);
  child.GetTransform().SetParent(nullptr);  // keeps the world pose
  EXPECT_NEAR(child.GetTransform().Position().x, 12, 1e-4);
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
}

TEST(Scene, ActiveInHierarchyAndLookup) {
  std::vector<std::string> log;  // outlives the world, whose end logs destroy steps
  World world;
  auto& root = world.CreateObject("root");
  auto& mid = world.CreateObject("mid", &root.GetTransform());
  auto& leaf = world.CreateObject("leaf", &mid.GetTransform());
  auto& rec = leaf.AddComponent<Recorder>(&log, "L");
  root.AddComponent<Counter>();
  world.Flush();
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(), root.GetComponent<Counter>());
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rec);
  EXPECT_EQ(world.Find("leaf"), &leaf);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), &rec);

  log.clear();
  root.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(leaf.ActiveSelf());
  EXPECT_EQ(world.Find("leaf"), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &rec);
  world.Tick(0.02f);
  root.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"L:deactivate", "L:activate"}));
}

TEST(Scene, CreationWaitsForAnInactiveObject) {
  std::vector<std::string> log;  // outlives the world, whose end logs destroy steps
  World world;
  auto& obj = world.CreateObject("off");
  obj.SetActive(false);
  obj.AddComponent<Recorder>(&log, "X");
  world.Tick(0.02f);
  EXPECT_TRUE(log.empty());
  obj.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"X:create", "X:activate"}));
}

namespace {
// Destroys a victim and spawns a copy of a template during its physics step.
struct Mischief : Component {
  Ref<SceneObject> victim;
  int spawned = 0;
  void OnPhysicsStep() override {
    if (victim) GetWorld().Destroy(*victim.Get());
    if (spawned++ == 0) {
      GetWorld().Spawn(
          [](Scene& s) -> SceneObject& {
            auto& o = s.CreateObject("spawned");
            o.AddComponent<Counter>();
            return o;
          },
          {1, 2, 3}, Quaternion::Identity());
    }
  }
};
}  // namespace

TEST(Scene, DestroyAndSpawnDuringAStep) {
  std::vector<std::string> log;  // outlives the world, whose end logs destroy steps
  World world;
  auto& m = world.CreateObject("m").AddComponent<Mischief>();
  auto& victim = world.CreateObject("victim");  // steps after m: m destroys it first
  auto& victimChild = world.CreateObject("victimChild", &victim.GetTransform());
  victimChild.AddComponent<Recorder>(&log, "V");
  m.victim = &victim;
  Ref<SceneObject> childRef = &victimChild;
  Ref<Recorder> recRef = victimChild.GetComponent<Recorder>();
  world.CreateObject("after").AddComponent<Recorder>(&log, "After");

  world.Tick(0.02f);
  // The victim's component was created and started, then destroyed before its physics step.
  EXPECT_FALSE(childRef) << "a destroyed object reads as null";
  EXPECT_FALSE(recRef);
  EXPECT_EQ(std::count(log.begin(), log.end(), "V:physics"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "V:destroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "After:physics"), 1) << "iteration went on after the destroy";

  SceneObject* spawned = world.Find("spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->GetTransform().Position(), Vector3(1, 2, 3));
  auto* counter = spawned->GetComponent<Counter>();
  EXPECT_TRUE(counter->IsCreated());
  EXPECT_EQ(counter->steps, 0) << "a component spawned during a step waits for the next one";
  world.Tick(0.02f);
  EXPECT_EQ(counter->steps, 1);
  EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST(Scene, SceneChangeKeepsSurvivorsAndDropsTheRest) {
  std::vector<std::string> log;  // outlives the world, whose end logs destroy steps
  World world;
  world.AddScene("first", [&](Scene& s) {
    auto& keep = s.CreateObject("keeper");
    keep.survivesSceneChange = true;
    s.CreateObject("keeperChild", &keep.GetTransform()).AddComponent<Recorder>(&log, "K");
    s.CreateObject("local").AddComponent<Recorder>(&log, "L");
  });
  world.AddScene("second", [&](Scene& s) { s.CreateObject("fresh").AddComponent<Recorder>(&log, "F"); });
  EXPECT_FALSE(world.LoadScene("missing"));
  ASSERT_TRUE(world.LoadScene(0));
  world.Tick(0.02f);
  EXPECT_EQ(world.CurrentScene().Name(), "first");
  world.Tick(0.02f);
  Ref<Recorder> keeperRec = world.Find("keeperChild")->GetComponent<Recorder>();

  log.clear();
  ASSERT_TRUE(world.LoadScene("second"));
  world.Tick(0.02f);
  EXPECT_EQ(world.CurrentScene().Name(), "second");
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("keeperChild"), nullptr);
  EXPECT_EQ(world.Find("local"), nullptr);
  EXPECT_TRUE(keeperRec);
  auto deactivated = std::find(log.begin(), log.end(), "L:deactivate");
  auto destroyed = std::find(log.begin(), log.end(), "L:destroy");
  EXPECT_NE(destroyed, log.end());
  EXPECT_LT(deactivated, destroyed) << "switched off before destroyed, as with Destroy";
  EXPECT_EQ(std::find(log.begin(), log.end(), "K:destroy"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "F:create"), log.end());
  EXPECT_NEAR(world.time.TimeSinceLevelLoad(), 0.0f, 1e-6);
  log.clear();
  world.Tick(0.02f);
  EXPECT_NE(std::find(log.begin(), log.end(), "K:physics"), log.end()) << "survivors keep running";
}

// Start steps run once, in creation order, for components switched on at the
// time: one switched on later starts at the next frame; one a start step adds
// starts in the same frame once created; an unstarted survivor of a scene
// change starts in the new scene.
TEST(Scene, StartStepsForLateAndSpawnedComponents) {
  std::vector<std::string> log;
  World world;
  struct Spawner : Component {
    std::vector<std::string>* log;
    void OnStart() override {
      log->push_back("S:start");
      GetWorld().CreateObject("spawned").AddComponent<Recorder>(log, "N");
      GetWorld().Flush();  // a start step may flush: the spawned one starts now, once
    }
  };
  auto& s = world.CreateObject("spawner").AddComponent<Spawner>();
  s.log = &log;
  auto& late = world.CreateObject("late").AddComponent<Recorder>(&log, "L");
  late.SetEnabled(false);
  world.Tick(0.02f);
  auto count = [&](const char* what) { return std::count(log.begin(), log.end(), what); };
  EXPECT_EQ(count("S:start"), 1);
  EXPECT_EQ(count("N:start"), 1);
  EXPECT_EQ(count("L:start"), 0) << "switched off: not started";
  late.SetEnabled(true);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(count("L:start"), 1);
  EXPECT_EQ(count("S:start"), 1);
  EXPECT_EQ(count("N:start"), 1);

  world.AddScene("next", [](Scene&) {});
  auto& keep = world.CreateObject("keeper");
  keep.survivesSceneChange = true;
  auto& waiting = keep.AddComponent<Recorder>(&log, "K");
  waiting.SetEnabled(false);
  world.LoadScene("next");
  world.Tick(0.02f);
  ASSERT_EQ(world.CurrentScene().Name(), "next");
  waiting.SetEnabled(true);
  world.Tick(0.02f);
  EXPECT_EQ(count("K:start"), 1) << "an unstarted survivor starts in the new scene";
}

TEST(Scene, BackgroundLoadReportsProgress) {
  World world;
  world.AddScene("big", SceneBuilder([](Scene& s) -> SceneBuild {
    for (int i = 0; i < 4; ++i) {
      s.CreateObject("part" + std::to_string(i));
      co_yield float(i + 1) / 4.0f;
    }
  }));
  auto load = world.LoadSceneAsync("big");
  ASSERT_TRUE(load);
  std::vector<float> seen;
  while (!load->done) {
    world.Tick(0.02f);
    seen.push_back(load->progress);
    ASSERT_LT(seen.size(), 10u);
  }
  EXPECT_GT(seen.size(), 2u) << "the load spread over several frames";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_NE(world.Find("part3"), nullptr);
}

TEST(Scene, AppPauseReachesActiveComponents) {
  struct PauseWatch : Component {
    int paused = 0;
    void OnAppPause(bool p) override { paused += p ? 1 : -1; }
  };
  World world;
  auto& w = world.CreateObject("w").AddComponent<PauseWatch>();
  world.Flush();
  world.SetAppPaused(true);
  EXPECT_EQ(w.paused, 1);
}

// The passes walk lists of the components that have each step: a component
// whose step does nothing drops out of that list only, and one added later,
// or added to an object that is already in the lists, gets its steps.
TEST(Scene, PassListsFollowComponentsComingAndGoing) {
  struct FrameOnly : Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
  };
  struct StepOnly : Component {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  struct Tally : Component {  // counts into the test, as it is freed when destroyed
    int* frames;
    explicit Tally(int* f) : frames(f) {}
    void OnFrame() override { ++*frames; }
  };
  World world;
  auto& obj = world.CreateObject("o");
  auto& f = obj.AddComponent<FrameOnly>();
  auto& p = obj.AddComponent<StepOnly>();
  int gone = 0;
  auto& doomed = world.CreateObject("doomed").AddComponent<Tally>(&gone);
  for (int i = 0; i < 3; ++i) world.Tick(0.02f);
  EXPECT_EQ(f.frames, 3);
  EXPECT_EQ(p.steps, 3);
  EXPECT_EQ(gone, 3);

  auto& late = obj.AddComponent<Counter>();  // after the lists were made and trimmed
  world.Tick(0.02f);
  EXPECT_EQ(late.frames, 1);
  EXPECT_EQ(late.steps, 1);
  world.Destroy(doomed);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(gone, 4) << "a destroyed component gets no more steps";
  EXPECT_EQ(f.frames, 6);
  EXPECT_EQ(p.steps, 6);
  EXPECT_EQ(late.frames, 3);
  EXPECT_EQ(late.steps, 3);
}
