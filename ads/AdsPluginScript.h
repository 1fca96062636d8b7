#pragma once
// ads: the game's advertisement manager and its small helpers.
// AdsPluginScript initialises the world's ad service, prepares the five
// formats once the service is ready, retries failed loads with growing
// delays, reloads a full-screen ad once it has been shown, shows the first
// app-open ad as soon as it loads and later ones on return from the
// background, and passes the rewarded ad's reward on as onRewardedAdComplete.
//
// One manager per process: the first one created keeps itself across scene
// changes; later copies destroy themselves in their creation step. Callers
// reach it through `AdsPluginScript::instance` and must null-check it (a run
// started straight into a race has no manager).
//
// Depends on engine/core and engine/ads. With no ad service in the world
// (--ads none) every operation does nothing.
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"

class AdsPluginScript : public engine::Component {
 public:
  using AdPosition = engine::ads::AdPosition;

  // Scene values (the deployment settings, see content/ads).
  std::string privacyPolicyLink;
  std::string sdkKey;
  AdPosition mainMenuBannerAdPosition = AdPosition::BottomCenter;
  AdPosition gamePlayBannerAdPosition = AdPosition::TopCenter;
  AdPosition mrecAdPosition = AdPosition::Centered;

  // The running manager, or null.
  static AdsPluginScript* instance;
  static AdsPluginScript* Instance() { return instance; }
  static void SetInstance(AdsPluginScript* value) { instance = value; }

  // Raised when a rewarded ad grants its reward (the garage adds 100 coins).
  engine::Event<> onRewardedAdComplete;

  // Set once the first app-open ad has been shown in this process.
  static bool firstTimePlay;
  // Consecutive load failures per full-screen format.
  int interstitialRetryAttempt = 0;
  int rewardeAdRetryAttemp = 0;
  int appOpenRetryAttempt = 0;

  // --- operations for buttons and scene events ---
  void InitializeMobileAds();
  void RequestMainMenuAds();     // banner to the menu position, then shown
  void RequestBannerGamePlay();  // banner to the race position, then shown
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();  // if one is ready; otherwise nothing
  void ShowRewardedAd();    // if one is ready; otherwise nothing
  void ShowMrec();
  void HideMrec();
  void ShowAppOpen();  // a ready app-open ad, else a load request
  void ShowPrivacyDialog();
  void LoadInterstitial();
  void LoadRewardedAd();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  void RequestBannerAd();
  void InitializeMRecAds();
  void LoadAppOpenAd();

  // --- what the demo scene and tests read ---
  bool SdkInitialized() const { return sdkInitialized_; }
  // Seconds until the delayed reload of a full-screen format (-1: none waiting).
  float PendingRetryDelay(engine::ads::AdFormat format) const;

  // Engine-called steps.
  void OnCreate() override;
  void OnStart() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::ads::AdService* Service() const;
  void OnSdkInitialized();
  void ScheduleRetry(engine::ads::AdFormat format, int attempt);
  void RequestAppOpenLoad();

  bool sdkInitialized_ = false;
  bool sdkHandlerRegistered_ = false;
  bool rewardedHandlersRegistered_ = false;
  bool bannerHandlersRegistered_ = false;
  bool interstitialHandlersRegistered_ = false;
  bool mrecHandlersRegistered_ = false;
  bool appOpenHandlersRegistered_ = false;
  bool bannerCreated_ = false;
  bool mrecCreated_ = false;
  // Game time at which each format's delayed reload falls due (-1: none).
  double retryDue_[engine::ads::kAdFormatCount] = {-1, -1, -1, -1, -1};
};
