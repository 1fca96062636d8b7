#pragma once
// The local test ad network: the ad service of desktop builds (a phone build
// would put the real mediation SDK behind the same AdService). It fills loads
// from its own seeded random stream (never the game's), after a latency in
// real seconds, so a run with the same seed and frame lengths sees the same
// ads. Settings give the fill rate, the latency, the error code of a failed
// load, formats that never fill and formats whose display fails; tests can
// script the outcome of each next load.
//
// Showing a full-screen ad suspends the world, as a phone app is paused under
// an ad: no game time passes, no scene step runs, sound is paused, and input
// goes to the ad. It closes with its close button (click or touch), Escape or
// gamepad B. The rewarded ad counts down and grants its reward at the end;
// closed earlier, it grants nothing.
//
// Each frame (BeginFrame, right after device input): timers advance by the
// frame's real length, the shown ad reads its input, then queued events are
// delivered to the game's handlers. Drawing is TestAdDrawing.h.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine::ads {

struct TestAdSettings {
  uint64_t seed = 1;
  float fillRate = 1.0f;        // 0..1: share of loads that fill
  float loadLatency = 1.0f;     // s (real time) from a load request to its result
  float initLatency = 0.3f;     // s from initialise to "initialised"
  AdErrorCode loadErrorCode = AdErrorCode::NoFill;  // reported by a load that does not fill
  bool neverFills[kAdFormatCount] = {};    // per format: every load fails
  bool displayFails[kAdFormatCount] = {};  // per format: every show fails to display
  float bannerRetrySeconds = 10.0f;  // a banner or rectangle that failed to load tries again itself
  float rewardedSeconds = 8.0f;      // countdown before the reward is granted
  float autoCloseSeconds = -1.0f;    // >= 0: a full-screen ad closes itself after this (headless runs)
};

class TestAdNetwork : public AdService, public WorldSystem {
 public:
  explicit TestAdNetwork(TestAdSettings settings = {});
  ~TestAdNetwork() override;

  // --- AdService ---
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnitId, AdPosition position) override;
  void UpdateBannerPosition(const std::string& adUnitId, AdPosition position) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void CreateMRec(const std::string& adUnitId, AdPosition position) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) override { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(AdFormat::Rewarded, adUnitId); }
  void LoadAppOpenAd(const std::string& adUnitId) override { Load(AdFormat::AppOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) override { return IsReady(AdFormat::AppOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId) override { Show(AdFormat::AppOpen, adUnitId); }
  bool FullScreenAdShowing() const override { return showing_ >= 0; }

  // --- WorldSystem ---
  void BeginFrame(World& world) override;
  void EndFrame(World& world) override;

  // --- the shown ad's controls (input, the demo, tests) ---
  void CloseFullScreenAd();
  void ClickAd(AdFormat format);

  // --- tests ---
  // The outcomes of the next loads of a format (true: fills), used before any random draw.
  void ScriptLoads(AdFormat format, std::vector<bool> fills);
  TestAdSettings& Settings() { return settings_; }
  bool KeySet() const { return keySet_; }
  bool Initialized() const { return initialized_; }
  int LoadRequests(AdFormat f) const { return slots_[int(f)].loadRequests; }
  int Shows(AdFormat f) const { return slots_[int(f)].shows; }

  // --- what the drawing and the demo read ---
  enum class State { None, Loading, Ready, Showing };
  struct Slot {
    std::string adUnitId;
    State state = State::None;
    bool created = false;    // banner and rectangle: create was called
    bool visible = false;    // banner and rectangle: shown by the game
    AdPosition position = AdPosition::BottomCenter;
    double timer = 0;        // s left of the current load, retry or countdown
    double shownFor = 0;     // s the full-screen ad has been shown
    bool rewarded = false;   // the rewarded ad granted its reward in this showing
    int loadRequests = 0;
    int shows = 0;
    std::deque<bool> script;
  };
  const Slot& GetSlot(AdFormat f) const { return slots_[int(f)]; }
  // The full-screen format on screen, if any.
  bool ShowingFormat(AdFormat& out) const;
  // Banner and rectangle on screen: created, loaded and shown.
  bool OnScreen(AdFormat f) const;
  // Screen size the last frame's input and drawing used (pixels).
  Vector2 screen{1280, 720};

 private:
  void Load(AdFormat f, const std::string& id);
  bool IsReady(AdFormat f, const std::string& id) const;
  void Show(AdFormat f, const std::string& id);
  bool DrawFill(Slot& s, AdFormat f);
  void Advance(float dt);
  void ReadInput(World& world);
  void Suspend(bool on);
  void PostEvent(PostedAdEvent::Kind kind, AdFormat f, const AdErrorInfo* error = nullptr, const AdReward* reward = nullptr);
  AdInfo InfoOf(AdFormat f) const;

  TestAdSettings settings_;
  Random random_;
  Slot slots_[kAdFormatCount];
  int showing_ = -1;  // format index of the full-screen ad on screen
  bool keySet_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  double initTimer_ = 0;
  bool closePressed_ = false;  // a press began on the close button
  std::vector<int64_t> heldAtOpen_;  // pointers down as the ad opened: the game's
  bool escapeHeld_ = false, padBHeld_ = false;  // held as the ad opened
  World* world_ = nullptr;
  bool suspended_ = false;
};

// The world's test ad network, or null.
inline TestAdNetwork* FindTestAdNetwork(World& world) { return world.GetSystem<TestAdNetwork>(); }

}  // namespace engine::ads
