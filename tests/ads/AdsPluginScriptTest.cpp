// The ad manager on the test network with scripted loads: retry delays, showing
// only what is ready, the reward, app-open timing, one manager per process,
// the banner's placements, and a game suspended under a full-screen ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "ads/ShowHideRectangleAd.h"
#include "engine/core/Log.h"

using namespace ads_test;
using engine::ads::AdPosition;
using State = engine::ads::TestAdNetwork::State;

namespace {

// Counts the callbacks that reach a component, so a test can tell a world that stands still from
// one that runs.
struct FrameCounter : engine::Component {
  int frames = 0, steps = 0;
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++steps; }
};

}  // namespace

TEST(AdsPluginScript, LoadFailuresRetryAfterDoublingDelaysCappedAt64AndASuccessRestartsAt2) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    SCOPED_TRACE(std::string(engine::ads::AdFormatName(format)));
    AdsTestWorld w;
    // Seven failures, a success, then one more failure after the ad is shown and reloads.
    w.net->ScriptLoads(format, {false, false, false, false, false, false, false, true, false});
    // Each format gets a world of its own, so the delays and counters of one cannot leak into the
    // next.
    std::vector<float> delays;
    std::vector<int> counters;
    w.RunUntil([&] { return w.manager->SdkInitialized(); });
    // The manager registered its handlers at SDK start; ours runs after it.
    w.net->Events(format).OnAdLoadFailedEvent += [&](const std::string&, const engine::ads::AdErrorInfo&) {
      // Read inside the event, before game time takes anything off the delay: one frame later it
      // would be 0.05 s short and miss the tolerance of 0.001.
      delays.push_back(w.manager->PendingRetryDelay(format));
    };
    // The seven delays add up to 190 s (2 + 4 + 8 + 16 + 32 + 64 + 64), hence a limit well above
    // the default 30 s. Showing counts as well, because the first app-open ad goes up as soon as
    // it is loaded.
    w.RunUntil([&] { return w.Slot(format).state == State::Ready || w.Slot(format).state == State::Showing; }, 400);
    ASSERT_EQ(delays.size(), 7u);
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(delays[i], expected[i], 1e-3) << "failure " << i + 1;
    int counter = format == AdFormat::Interstitial ? w.manager->interstitialRetryAttempt
                  : format == AdFormat::Rewarded   ? w.manager->rewardeAdRetryAttemp
                                                   : w.manager->appOpenRetryAttempt;
    EXPECT_EQ(counter, 0) << "a success sets the counter back to 0";
    // Seven failed loads and the one that succeeded.
    EXPECT_EQ(w.net->LoadRequests(format), 8);

    // Show it (the app-open one showed itself) and close it: the reload fails and waits 2 s again.
    if (format == AdFormat::Interstitial) w.manager->ShowInterstitial();
    if (format == AdFormat::Rewarded) w.manager->ShowRewardedAd();
    // No close call is needed, as QuickSettings has the ad close by itself. The reload that
    // follows takes the ninth scripted result, the last failure, and so adds the eighth delay.
    w.RunUntil([&] { return delays.size() == 8; }, 30);
    ASSERT_EQ(delays.size(), 8u);
    EXPECT_NEAR(delays[7], 2.0f, 1e-3);
  }
}

TEST(AdsPluginScript, DelayedReloadsStandStillAtTimeScaleZero) {
  AdsTestWorld w;
  w.net->ScriptLoads(AdFormat::Interstitial, {false});
  // Stops at the first failure, when the 2 s delay has just begun.
  w.RunUntil([&] { return w.manager->interstitialRetryAttempt == 1; });
  int requests = w.net->LoadRequests(AdFormat::Interstitial);
  w.world.time.timeScale = 0.0f;  // the result panel or the pause menu
  w.Run(120);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests);
  w.world.time.timeScale = 1.0f;
  // The 120 s at scale 0 took nothing off the 2 s delay: after 1.9 s of running time it still has
  // about 0.1 s left, and the 0.2 s that follow carry it past the end.
  w.Run(1.9f);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests);
  w.Run(0.2f);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests + 1);
}

TEST(AdsPluginScript, ShowInterstitialWithNothingLoadedShowsNothingAndStartsNoLoad) {
  AdsTestWorld w;
  w.net->ScriptLoads(AdFormat::Interstitial, {false});
  // After the failed load no interstitial is held and a delayed reload is pending, which is the
  // state the two show calls have to leave alone.
  w.RunUntil([&] { return w.manager->interstitialRetryAttempt == 1; });
  int requests = w.net->LoadRequests(AdFormat::Interstitial);
  float pending = w.manager->PendingRetryDelay(AdFormat::Interstitial);
  int displayFailures = 0;
  // Counted as well, so that a show the network turned down with an event would not pass for one
  // that was never asked for.
  w.net->Interstitial().OnAdDisplayFailedEvent += [&](auto&&...) { ++displayFailures; };

  w.manager->ShowInterstitial();
  w.manager->ShowRewardedAd();  // the rewarded one is loading still: the same
  w.Run(0.5f);
  EXPECT_EQ(w.net->Shows(AdFormat::Interstitial), 0);
  EXPECT_FALSE(w.world.Suspended());
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests);
  // The one delayed reload still runs down (the first app-open ad may hold game time for a moment).
  EXPECT_LT(w.manager->PendingRetryDelay(AdFormat::Interstitial), pending);
  // The run takes about 0.5 s off the delay, or less if an ad suspends the game meanwhile. A value
  // outside this window would mean that the show call had restarted or replaced the pending
  // reload.
  EXPECT_GT(w.manager->PendingRetryDelay(AdFormat::Interstitial), pending - 0.6f);
  EXPECT_EQ(displayFailures, 0);
}

TEST(AdsPluginScript, RewardedAdClosedEarlyGrantsNothingAndTheNextLoadStartsAtOnce) {
  AdsTestWorld w;
  int rewards = 0;
  w.manager->onRewardedAdComplete.AddListener([&] { ++rewards; });
  ASSERT_TRUE(w.RunUntil([&] { return w.Slot(AdFormat::Rewarded).state == State::Ready; }));
  w.RunUntil([&] { return !w.world.Suspended(); });  // (no app-open ad in the way)

  w.manager->ShowRewardedAd();
  EXPECT_TRUE(w.world.Suspended());
  w.Run(1.0f);  // half of the 2 s countdown
  // Taken while the ad is up, so the one request added later can only be the reload after its
  // closing.
  int requests = w.net->LoadRequests(AdFormat::Rewarded);
  w.input.SetKey(engine::key::Escape, true);
  w.world.Tick(AdsTestWorld::kFrame);  // Escape closes; "hidden" is queued
  w.input.SetKey(engine::key::Escape, false);
  // The suspension ends with the close itself, a frame ahead of the "hidden" event. That is why
  // the request count is checked only after the second tick.
  EXPECT_FALSE(w.world.Suspended());
  w.world.Tick(AdsTestWorld::kFrame);  // "hidden" delivered: the manager reloads at once
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Rewarded), requests + 1);

  // Watched to the end, the next one grants its reward once.
  ASSERT_TRUE(w.RunUntil([&] { return w.Slot(AdFormat::Rewarded).state == State::Ready; }));
  w.manager->ShowRewardedAd();
  // 2.5 s outlast the 2 s of rewardedSeconds, so the reward is due before the explicit close,
  // which must not add a second one.
  w.Run(2.5f);
  EXPECT_EQ(rewards, 1);
  w.net->CloseFullScreenAd();
  w.Run(0.1f);
  EXPECT_EQ(rewards, 1);
}

TEST(AdsPluginScript, FirstAppOpenShowsAtOnceLaterOnesWaitForAReturnFromTheBackground) {
  TestAdSettings s = QuickSettings();
  // A negative time leaves the ad up until the test closes it; the 0.1 s of QuickSettings could
  // end the suspension before it is checked.
  s.autoCloseSeconds = -1;
  AdsTestWorld w(s);
  ASSERT_TRUE(w.RunUntil([&] { return w.net->Shows(AdFormat::AppOpen) == 1; }, 5));
  // The flag is static and outlives a world. AdsTestWorld sets it to false before it creates a
  // manager, so each test meets a first app-open ad again, whatever ran before it.
  EXPECT_TRUE(AdsPluginScript::firstTimePlay);
  EXPECT_TRUE(w.world.Suspended());
  w.net->CloseFullScreenAd();
  // The next one loads and waits.
  ASSERT_TRUE(w.RunUntil([&] { return w.Slot(AdFormat::AppOpen).state == State::Ready; }));
  // A ready ad left alone for 5 s stays unshown, so loading by itself brings up the first one
  // only.
  w.Run(5);
  EXPECT_EQ(w.net->Shows(AdFormat::AppOpen), 1);
  // The app goes to the background and comes back.
  w.world.SetAppPaused(true);
  w.world.SetAppPaused(false);
  // No tick runs between the resume and this check: the ad is shown from within SetAppPaused.
  EXPECT_EQ(w.net->Shows(AdFormat::AppOpen), 2);
}

TEST(AdsPluginScript, ReturnFromTheBackgroundWithNoAppOpenReadyStartsALoadAndShowsNothing) {
  TestAdSettings s = QuickSettings();
  s.neverFills[int(AdFormat::AppOpen)] = true;
  AdsTestWorld w(s);
  // The first load has failed and its retry is waiting. As no tick runs before the count is taken
  // again, the extra request must come from the resume and not from the delay running out.
  w.RunUntil([&] { return w.manager->appOpenRetryAttempt == 1; });
  int requests = w.net->LoadRequests(AdFormat::AppOpen);
  w.world.SetAppPaused(true);
  w.world.SetAppPaused(false);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::AppOpen), requests + 1);
  EXPECT_EQ(w.net->Shows(AdFormat::AppOpen), 0);
  EXPECT_FALSE(w.world.Suspended());
}

TEST(AdsPluginScript, ClosingTheGamesOwnFullScreenAdIsNotAReturnFromTheBackground) {
  AdsTestWorld w;
  // The first app-open ad is used up before the real check. The wait after it needs both slots
  // ready, because with no app-open ad loaded the resume would have nothing to show and the test
  // would pass for the wrong reason.
  ASSERT_TRUE(w.RunUntil([&] { return w.net->Shows(AdFormat::AppOpen) == 1; }, 5));
  w.net->CloseFullScreenAd();
  ASSERT_TRUE(w.RunUntil([&] {
    return w.Slot(AdFormat::AppOpen).state == State::Ready && w.Slot(AdFormat::Interstitial).state == State::Ready;
  }));
  w.manager->ShowInterstitial();
  // A phone reports a pause and a resume around an ad's own screen; neither brings up an app-open ad.
  w.world.SetAppPaused(true);
  w.world.SetAppPaused(false);
  w.Run(0.5f);
  w.net->CloseFullScreenAd();
  // Leaves 3 s for an app-open ad that might come up late; the one show counted below is the first
  // one.
  w.Run(3);
  EXPECT_EQ(w.net->Shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(w.net->Shows(AdFormat::AppOpen), 1);
}

TEST(AdsPluginScript, ASecondManagerDestroysItselfAndTheFirstKeepsItsLoadsAndCounters) {
  AdsTestWorld w;
  // The first failure starts the 2 s delay, the second meets the retry after it. The counter can
  // reach 2 only if that retry is still alive once the second manager has come and gone.
  w.net->ScriptLoads(AdFormat::Interstitial, {false, false});
  w.RunUntil([&] { return w.manager->interstitialRetryAttempt == 1; });
  int requests = w.net->LoadRequests(AdFormat::Interstitial);

  AdsPluginScript& second = w.AddManager();
  // AddManager ends with a flush, and by then the newcomer has already given way; no tick is
  // needed.
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(AdsPluginScript::instance, w.manager);
  EXPECT_TRUE(w.manager->Object().survivesSceneChange);
  EXPECT_EQ(w.manager->interstitialRetryAttempt, 1);
  // The first manager's retry goes on: after 2 s the second failure grows its counter.
  w.Run(2.2f);
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests + 1);
  EXPECT_EQ(w.manager->interstitialRetryAttempt, 2);
  // A second set of handlers would answer each event twice, so that one failure would raise the
  // counter by two.
  EXPECT_EQ(w.net->Interstitial().OnAdLoadedEvent.HandlerCount(), 1u) << "handlers registered once";
}

TEST(AdsPluginScript, TheManagerAndItsRetriesSurviveASceneChange) {
  AdsTestWorld w;
  w.net->ScriptLoads(AdFormat::Interstitial, {false});
  w.RunUntil([&] { return w.manager->interstitialRetryAttempt == 1; });
  int requests = w.net->LoadRequests(AdFormat::Interstitial);
  // The new scene is empty and brings no manager of its own, so the instance found afterwards can
  // only be the one carried over.
  w.world.AddScene("GamePlay", [](engine::Scene&) {});
  w.world.LoadScene("GamePlay");
  // Long enough for the 2 s delay with a few frames to spare, and too short for a further retry to
  // raise the count again.
  w.Run(2.2f);
  EXPECT_EQ(AdsPluginScript::instance, w.manager);
  EXPECT_FALSE(w.manager->IsDestroyed());
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Interstitial), requests + 1);
}

TEST(AdsPluginScript, TheBannerIsCreatedOnceAtTheMenuPlaceAndOnlyMovesBetweenMenuAndRace) {
  AdsTestWorld w;
  w.manager->mainMenuBannerAdPosition = AdPosition::BottomCenter;
  w.manager->gamePlayBannerAdPosition = AdPosition::TopCenter;
  w.RunUntil([&] { return w.manager->SdkInitialized(); });
  w.Run(0.2f);
  EXPECT_TRUE(w.Slot(AdFormat::Banner).created);
  EXPECT_EQ(w.Slot(AdFormat::Banner).position, AdPosition::BottomCenter);
  EXPECT_FALSE(w.Slot(AdFormat::Banner).visible) << "created, not shown";
  w.manager->RequestMainMenuAds();
  EXPECT_TRUE(w.net->OnScreen(AdFormat::Banner));
  w.manager->RequestBannerGamePlay();
  EXPECT_TRUE(w.net->OnScreen(AdFormat::Banner));
  EXPECT_EQ(w.Slot(AdFormat::Banner).position, AdPosition::TopCenter);
  w.manager->RequestMainMenuAds();
  EXPECT_EQ(w.Slot(AdFormat::Banner).position, AdPosition::BottomCenter);
  // One load over the three requests above: the banner made at the start is reused at either
  // place.
  EXPECT_EQ(w.net->LoadRequests(AdFormat::Banner), 1);
}

TEST(AdsPluginScript, TheRectangleComponentsShowItWhileTheirObjectIsActive) {
  AdsTestWorld w;
  w.RunUntil([&] { return w.Slot(AdFormat::MRec).state == State::Ready; });
  auto& panel = w.world.CreateObject("Panel");
  panel.AddComponent<ShowHideRectangleAd>();
  // The flush lets the new component start, which shows the rectangle. Hiding needs neither flush
  // nor tick, as SetActive takes effect at once.
  w.world.Flush();
  EXPECT_TRUE(w.net->OnScreen(AdFormat::MRec));
  panel.SetActive(false);
  EXPECT_FALSE(w.net->OnScreen(AdFormat::MRec));
}

TEST(AdsPluginScript, AFullScreenAdSuspendsTheGameUntilItCloses) {
  TestAdSettings s = QuickSettings();
  s.autoCloseSeconds = -1;
  AdsTestWorld w(s);
  ASSERT_TRUE(w.RunUntil([&] { return w.net->Shows(AdFormat::AppOpen) == 1; }, 5));
  // Created while the ad is already up, so its counts stay at 0 only if no frame and no physics
  // step reaches the world's components.
  auto& counter = w.world.CreateObject("Counter").AddComponent<FrameCounter>();
  double gameTime = w.world.time.time;
  w.Run(3);
  EXPECT_EQ(counter.frames, 0);
  EXPECT_EQ(counter.steps, 0);
  EXPECT_DOUBLE_EQ(w.world.time.time, gameTime);
  // Gamepad B closes it; the game goes on from where it stood.
  w.input.SetGamepadConnected(0, true);
  w.input.SetGamepadButton(engine::GamepadButton::B, true);
  w.world.Tick(AdsTestWorld::kFrame);
  w.input.SetGamepadButton(engine::GamepadButton::B, false);
  EXPECT_FALSE(w.world.Suspended());
  w.Run(1);
  // One second at 0.05 s a frame is about 20 frames, so more than 10 means they run again. The
  // tolerance of 0.06 s on the clock allows for one frame more or less.
  EXPECT_GT(counter.frames, 10);
  EXPECT_NEAR(w.world.time.time - gameTime, 1.0, 0.06);
}

TEST(AdsPluginScript, WithoutAnAdServiceEveryOperationDoesNothing) {
  AdsTestWorld w(QuickSettings(), /*withService=*/false);
  w.Run(1);
  // The operations share one signature, so a loop over member pointers can call them in turn on
  // the same manager.
  for (auto op : {&AdsPluginScript::RequestMainMenuAds, &AdsPluginScript::RequestBannerGamePlay,
                  &AdsPluginScript::ShowInterstitial, &AdsPluginScript::ShowRewardedAd, &AdsPluginScript::ShowMrec,
                  &AdsPluginScript::HideMrec, &AdsPluginScript::ShowAppOpen, &AdsPluginScript::HideBanner})
    (w.manager->*op)();
  w.world.SetAppPaused(false);
  w.Run(1);
  // w.net is null in this world, so the checks can ask only the manager and the world.
  EXPECT_FALSE(w.manager->SdkInitialized());
  EXPECT_FALSE(w.world.Suspended());
}

TEST(AdsPluginScript, TheSdkKeyReachesTheServiceAndNeverTheLog) {
  std::vector<std::string> lines;
  auto previous = engine::SetLogSink([&](engine::LogLevel, std::string_view area, std::string_view m) {
    lines.push_back(std::string(area) + ": " + std::string(m));
  });
  {
    TestAdSettings s = QuickSettings();
    // Interstitial loads that keep failing bring the failure messages into the log beside those of
    // the formats that load.
    s.neverFills[int(AdFormat::Interstitial)] = true;
    s.autoCloseSeconds = 0.1f;
    AdsTestWorld w(s);
    w.Run(10);
    EXPECT_TRUE(w.net->KeySet());
  }
  // Put back only after the block has destroyed the world, so that lines logged during its
  // teardown are searched too. It must happen before the test returns, because the sink writes
  // into the local vector.
  engine::SetLogSink(previous);
  // An empty log would also be free of the key; finding one expected line shows that the sink did
  // receive the manager's messages.
  bool sawLoaded = false;
  for (auto& l : lines) {
    EXPECT_EQ(l.find("secret-sdk-key-for-tests"), std::string::npos) << l;
    sawLoaded = sawLoaded || l == "ads: Appopen Ad Loaded......";
  }
  EXPECT_TRUE(sawLoaded);
}
