// The test ad network itself: events wait for the frame's delivery, seeded
// fills, display failures, closing by click, touch and keys, the layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "engine/ads/TestAdLayout.h"

using namespace ads_test;
using engine::ads::AdPosition;
using engine::ads::TestAdLayout;
using engine::ads::TestAdNetwork;
using State = TestAdNetwork::State;

namespace {
// A network in a world of its own, without a manager.
struct NetWorld {
  engine::World world{3};
  engine::InputSystem input;
  TestAdNetwork net;
  explicit NetWorld(TestAdSettings s = QuickSettings()) : net(s) {
    // Input is added ahead of the network, so that a frame's presses are up to date when the
    // network looks at them.
    world.AddSystem(&input);
    world.AddSystem(&net);
  }
  void Frame() { world.Tick(0.05f); }
};
}  // namespace

TEST(TestAdNetwork, EventsWaitForTheFramesDeliveryAndHandlersNewEventsForTheNext) {
  NetWorld w;
  std::vector<std::string> seen;
  w.net.Interstitial().OnAdLoadedEvent += [&](const std::string& id, const engine::ads::AdInfo& info) {
    seen.push_back("loaded " + id + " " + info.networkName);
    w.net.ShowInterstitial(id);  // its "displayed" comes a frame later
  };
  w.net.Interstitial().OnAdDisplayedEvent += [&](const std::string&, const engine::ads::AdInfo&) { seen.push_back("displayed"); };
  w.net.LoadInterstitial("a81d5e0c94f2b736");
  EXPECT_TRUE(seen.empty()) << "nothing is raised from inside an operation";
  w.Frame();  // the load's result is posted and delivered
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "loaded a81d5e0c94f2b736 Test network");
  // The show called from the handler has queued its event, but the delivery under way does not
  // pick it up; it waits for the next frame.
  EXPECT_EQ(w.net.PendingEvents(), 1u);
  w.Frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "displayed");
}

TEST(TestAdNetwork, FillsDrawFromItsOwnSeededStream) {
  // Plays 40 loads in a fresh world and returns them as a string, 'F' for a fill and '-' for a
  // failure, so that whole runs can be compared at once.
  auto outcomes = [](uint64_t seed, float fill) {
    TestAdSettings s = QuickSettings();
    s.seed = seed;
    s.fillRate = fill;
    NetWorld w(s);
    std::string out;
    w.net.Interstitial().OnAdLoadedEvent += [&](auto&&...) { out += 'F'; };
    w.net.Interstitial().OnAdLoadFailedEvent += [&](const std::string&, const engine::ads::AdErrorInfo& e) {
      EXPECT_EQ(e.code, engine::ads::AdErrorCode::NoFill);
      out += '-';
    };
    for (int i = 0; i < 40; ++i) {
      // An ad left from the last round is shown and closed first, so each load starts with none
      // held and adds one letter.
      if (w.net.IsInterstitialReady("x")) {
        w.net.ShowInterstitial("x");
        w.Frame();
        w.net.CloseFullScreenAd();
      }
      w.net.LoadInterstitial("x");
      w.Frame();
    }
    // A world with the same seed that has run nothing gives the first number of the stream. Had
    // the network drawn from the game's stream, the number taken here would be a later one.
    uint64_t before = w.world.random.NextU32();
    engine::World fresh(3);
    EXPECT_EQ(before, fresh.random.NextU32()) << "the game's random stream is left alone";
    return out;
  };
  std::string a = outcomes(5, 0.5f);
  EXPECT_EQ(a, outcomes(5, 0.5f));
  EXPECT_NE(a, outcomes(6, 0.5f));
  EXPECT_NE(a.find('F'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos);
  // The two ends of the range: at a rate of 0 all 40 loads fail, at 1 none does.
  EXPECT_EQ(outcomes(5, 0.0f), std::string(40, '-'));
  EXPECT_EQ(outcomes(5, 1.0f).find('-'), std::string::npos);
}

TEST(TestAdNetwork, AFailedDisplayIsReportedAndTheManagerReloadsAtOnce) {
  TestAdSettings s = QuickSettings();
  s.displayFails[int(AdFormat::Interstitial)] = true;
  AdsTestWorld w(s);
  engine::ads::AdErrorCode code{};
  w.net->Interstitial().OnAdDisplayFailedEvent += [&](const std::string&, const engine::ads::AdErrorInfo& e,
                                                      const engine::ads::AdInfo&) { code = e.code; };
  // Waits for the suspension to end too, so that the first app-open ad is out of the way when the
  // interstitial is asked for.
  ASSERT_TRUE(w.RunUntil([&] { return w.Slot(AdFormat::Interstitial).state == State::Ready && !w.world.Suspended(); }));
  int requests = w.net->LoadRequests(AdFormat::Interstitial);
  w.manager->ShowInterstitial();
  // A display that fails does not suspend the game. Its event arrives with the next tick, and the
  // manager's request is counted right after it, with no retry delay in between.
  EXPECT_FALSE(w.world.Suspended());
  w.world.Tick(AdsTestWorld::kFrame);
  EXPECT_EQ(code, engine::ads::AdErrorCode::AdDisplayFailed);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests + 1);
}

TEST(TestAdNetwork, TheCloseButtonClosesOnReleaseByMouseOrTouchAndElsewhereCountsAsAClick) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    NetWorld w;
    w.input.SetScreenSize(1280, 720);
    int clicks = 0, hidden = 0;
    w.net.Rewarded().OnAdClickedEvent += [&](auto&&...) { ++clicks; };
    w.net.Rewarded().OnAdHiddenEvent += [&](auto&&...) { ++hidden; };
    w.net.LoadRewardedAd("r");
    w.Frame();
    w.net.ShowRewardedAd("r");
    ASSERT_TRUE(w.net.FullScreenAdShowing());
    // Each press or release gets a frame of its own, so the network sees the two as separate
    // steps.
    auto press = [&](engine::Vector2 at, bool down) {
      if (touch) {
        if (down) w.input.TouchDown(1, at);
        else w.input.TouchUp(1, at);
      } else {
        w.input.SetMousePosition(at);
        w.input.SetMouseButton(engine::kMouseLeft, down);
      }
      w.Frame();
    };
    // A tap away from the close button: it counts as the one click and leaves the ad open.
    press({640, 400}, true);
    press({640, 400}, false);
    EXPECT_TRUE(w.net.FullScreenAdShowing());
    engine::Rect close = TestAdLayout::CloseButton({1280, 720});
    engine::Vector2 centre{close.x + close.w / 2, close.y + close.h / 2};
    press(centre, true);
    EXPECT_TRUE(w.net.FullScreenAdShowing()) << "a press alone does not close";
    // Only a few frames of the 2 s countdown have passed, so a rewarded ad can be closed before
    // its end.
    press(centre, false);
    EXPECT_FALSE(w.net.FullScreenAdShowing());
    // Delivers the "hidden" event queued by the close. The click count stays at 1, as the tap on
    // the button is not counted as a click.
    w.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hidden, 1);
  }
}

TEST(TestAdNetwork, TheNineAnchorsPlaceAdsInsideTheScreenEachInItsOwnPlace) {
  // A wide, a very wide and a nearly square screen, to test the layout at different proportions.
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{2400, 1080}, engine::Vector2{800, 600}}) {
    std::set<std::pair<int, int>> corners;
    for (int i = 0; i < engine::ads::kAdPositionCount; ++i) {
      for (bool banner : {true, false}) {
        engine::Rect r = banner ? TestAdLayout::Banner(screen, AdPosition(i)) : TestAdLayout::MRec(screen, AdPosition(i));
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.Right(), screen.x + 0.01f);
        EXPECT_LE(r.Bottom(), screen.y + 0.01f);
        // Corners are cut to whole pixels and kept in a set, so nine entries mean that no two
        // anchors put the banner in the same place.
        if (banner) corners.insert({int(r.x), int(r.y)});
      }
      AdPosition parsed;
      // Each position's name must parse back to the same position.
      ASSERT_TRUE(engine::ads::ParseAdPosition(engine::ads::AdPositionName(AdPosition(i)), parsed));
      EXPECT_EQ(int(parsed), i);
    }
    EXPECT_EQ(corners.size(), 9u);
  }
}

// A widget's system runs before the network and may open an ad on the press
// or key it handles; that press is not also a click on the ad, nor that key its close.
TEST(TestAdNetwork, ThePressThatOpensAnAdIsNotAClickOnIt) {
  struct Opener : engine::WorldSystem {
    TestAdNetwork* net = nullptr;
    engine::InputSystem* in = nullptr;
    // Opens the ad in the very frame in which the press or key begins, as a button would.
    void BeginFrame(engine::World&) override {
      bool pressed = in->GetKeyDown(engine::key::Escape);
      for (const engine::Pointer& p : in->Pointers()) pressed = pressed || p.began;
      if (pressed && net->IsInterstitialReady("i")) net->ShowInterstitial("i");
    }
  } opener;
  engine::World world;
  engine::InputSystem input;
  TestAdSettings settings = QuickSettings();
  settings.autoCloseSeconds = -1;
  TestAdNetwork net(settings);
  opener.net = &net;
  opener.in = &input;
  world.AddSystem(&input);
  // The place in the middle matters: the opener reads input already updated for this frame, and
  // the ad is up by the time the network handles the same press.
  world.AddSystem(&opener);
  world.AddSystem(&net);
  int clicks = 0;
  net.Interstitial().OnAdClickedEvent += [&](auto&&...) { ++clicks; };
  net.LoadInterstitial("i");
  world.Tick(0.05f);
  world.Tick(0.05f);
  input.SetMousePosition({300, 300});
  input.SetMouseButton(engine::kMouseLeft, true);
  world.Tick(0.05f);
  input.SetMouseButton(engine::kMouseLeft, false);
  world.Tick(0.05f);
  // One more frame, so that a click event queued by the release would be delivered and counted.
  world.Tick(0.05f);
  EXPECT_TRUE(net.FullScreenAdShowing());
  EXPECT_EQ(clicks, 0);

  // The same for a key: the Escape that opened it (a Back that shows an ad) does not close it.
  net.CloseFullScreenAd();
  net.LoadInterstitial("i");
  world.Tick(0.05f);
  input.SetKey(engine::key::Escape, true);
  world.Tick(0.05f);
  // The key stays down for a second frame; holding it is not a new press and must not close the ad
  // either.
  world.Tick(0.05f);
  EXPECT_TRUE(net.FullScreenAdShowing());
  input.SetKey(engine::key::Escape, false);
  world.Tick(0.05f);
  input.SetKey(engine::key::Escape, true);
  world.Tick(0.05f);
  EXPECT_FALSE(net.FullScreenAdShowing()) << "a fresh Escape closes it";
  // net and input are declared after world and so are destroyed before it; taking the systems out
  // first leaves the world with no pointer to a destroyed one.
  world.RemoveSystem(&net);
  world.RemoveSystem(&opener);
  world.RemoveSystem(&input);
}
