/*
 * Runs the ads as a loop driven by service events. Start-up passes the key to the service and
 * waits for its ready event, which then prepares all five formats. From there the full-screen
 * formats feed themselves: a load resets the failure count, a failure schedules a later attempt,
 * and a closed ad requests its successor. Handlers are added once per manager behind flags, and
 * the banner and medium rectangle calls do nothing until their views exist. The show methods can
 * therefore be called at any time, whatever state the service is in.
 */
#include "ads/AdsPluginScript.h"

#include <algorithm>
#include <cmath>

#include "ads/MedaitionSetting.h"
#include "engine/app/Services.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using engine::ads::AdErrorCodeName;
using engine::ads::AdErrorInfo;
using engine::ads::AdFormat;
using engine::ads::AdInfo;
using engine::ads::AdReward;
using engine::ads::AdService;

AdsPluginScript* AdsPluginScript::instance = nullptr;
bool AdsPluginScript::firstTimePlay = false;

namespace {
// Log channel shared by the messages below.
constexpr const char* kLog = "ads";

// Wraps a handler so it does nothing once the manager that registered it is
// gone (handlers stay with the service for its whole life).
template <class Fn>
auto Guarded(AdsPluginScript* self, Fn fn) {
  // The id is copied into the wrapper, so the check never touches the manager itself. The handlers
  // capture a raw this, which may only be used after Alive has said yes.
  engine::HandleId id = self->Handle();
  return [id, fn](const auto&... args) {
    if (engine::HandleRegistry::Alive(id)) fn(args...);
  };
}

// Doubles per failure and stops growing at the sixth: attempt 1 waits 2 s, attempt 3 waits 8 s,
// attempt 6 and later 64 s.
float RetryDelay(int attempt) { return std::pow(2.0f, float(std::min(6, attempt))); }
}  // namespace

// ---------------------------------------------------------------- lifetime

void AdsPluginScript::OnCreate() {
  if (instance && instance != this) {
    // A manager from an earlier scene runs already; it keeps its loads and counters.
    GetWorld().Destroy(Object());
    // Leaving here keeps instance pointing at the earlier manager.
    return;
  }
  instance = this;
  Object().survivesSceneChange = true;
}

void AdsPluginScript::OnStart() { InitializeMobileAds(); }

void AdsPluginScript::OnDestroy() {
  // A surplus copy is destroyed while the real manager runs, so only the registered one may clear
  // the pointer.
  if (instance == this) instance = nullptr;
}

// Looked up afresh on each call and null when the world has no ad service, which is why callers
// test it.
AdService* AdsPluginScript::Service() const { return GetWorld().Service<AdService>(); }

// ---------------------------------------------------------------- initialising

void AdsPluginScript::InitializeMobileAds() {
  AdService* ads = Service();
  if (!ads) return;  // no ad network in this run (--ads none)
  // This method can also be called from buttons. Without the flag, a second call would add a
  // second ready handler.
  if (!sdkHandlerRegistered_) {
    sdkHandlerRegistered_ = true;
    // Subscribed before InitializeSdk below, so the ready event cannot arrive unheard.
    ads->OnSdkInitializedEvent += Guarded(this, [this](const engine::ads::SdkConfiguration&) { OnSdkInitialized(); });
  }
  ads->SetSdkKey(sdkKey);  // never logged
  ads->InitializeSdk();
}

void AdsPluginScript::OnSdkInitialized() {
  // A repeated ready event must not create the views or request the loads again.
  if (sdkInitialized_) return;
  sdkInitialized_ = true;
  engine::LogInfo(kLog, "Ad SDK initialised; ads start loading");
  CreateAndLoadRewardedAd();
  RequestBannerAd();
  RequestInterstitial();
  InitializeMRecAds();
  LoadAppOpenAd();
}

// ---------------------------------------------------------------- formats

void AdsPluginScript::CreateAndLoadRewardedAd() {
  AdService* ads = Service();
  if (!ads) return;
  // Registering twice would raise onRewardedAdComplete twice for one ad, and the listener would
  // pay out twice.
  if (!rewardedHandlersRegistered_) {
    rewardedHandlersRegistered_ = true;
    auto& ev = ads->Rewarded();
    ev.OnAdLoadedEvent += Guarded(this, [this](const std::string&, const AdInfo&) { rewardeAdRetryAttemp = 0; });
    ev.OnAdLoadFailedEvent += Guarded(this, [this](const std::string&, const AdErrorInfo&) {
      // Counted before scheduling, so the first failure is attempt 1 and waits 2 s.
      ++rewardeAdRetryAttemp;
      ScheduleRetry(AdFormat::Rewarded, rewardeAdRetryAttemp);
    });
    ev.OnAdDisplayedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo&) {};
    // An ad is used up once closed, and one that could not be displayed is replaced the same way.
    // Both paths request the next ad at once, without the retry delay.
    ev.OnAdHiddenEvent += Guarded(this, [this](const std::string&, const AdInfo&) { LoadRewardedAd(); });
    ev.OnAdDisplayFailedEvent +=
        Guarded(this, [this](const std::string&, const AdErrorInfo&, const AdInfo&) { LoadRewardedAd(); });
    // The reward's own contents are ignored: listeners learn only that it was granted and decide
    // its worth themselves.
    ev.OnAdReceivedRewardEvent += Guarded(
        this, [this](const std::string&, const AdReward&, const AdInfo&) { onRewardedAdComplete.Invoke(); });
  }
  LoadRewardedAd();
}

void AdsPluginScript::RequestBannerAd() {
  AdService* ads = Service();
  if (!ads) return;
  // The view is created once, at the menu position. RequestBannerGamePlay moves this same view
  // instead of making another.
  if (!bannerCreated_) {
    bannerCreated_ = true;
    ads->CreateBanner(MedaitionSetting::bannerAdId, mainMenuBannerAdPosition);
  }
  if (!bannerHandlersRegistered_) {
    bannerHandlersRegistered_ = true;
    auto& ev = ads->Banner();
    ev.OnAdLoadedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdLoadFailedEvent += [](const std::string&, const AdErrorInfo&) {};
    ev.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdExpandedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdCollapsedEvent += [](const std::string&, const AdInfo&) {};
  }
}

void AdsPluginScript::RequestInterstitial() {
  AdService* ads = Service();
  if (!ads) return;
  if (!interstitialHandlersRegistered_) {
    interstitialHandlersRegistered_ = true;
    auto& ev = ads->Interstitial();
    ev.OnAdLoadedEvent += Guarded(this, [this](const std::string&, const AdInfo&) {
      engine::LogInfo(kLog, "Interstitial loaded");
      // A success ends the run of failures, so the next one starts again at 2 s.
      interstitialRetryAttempt = 0;
    });
    ev.OnAdLoadFailedEvent += Guarded(this, [this](const std::string&, const AdErrorInfo& error) {
      ++interstitialRetryAttempt;
      ScheduleRetry(AdFormat::Interstitial, interstitialRetryAttempt);
      engine::LogInfo(kLog, "Interstitial failed to load with error code: " + std::string(AdErrorCodeName(error.code)));
    });
    ev.OnAdDisplayedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdHiddenEvent += Guarded(this, [this](const std::string&, const AdInfo&) { LoadInterstitial(); });
    ev.OnAdDisplayFailedEvent +=
        Guarded(this, [this](const std::string&, const AdErrorInfo&, const AdInfo&) { LoadInterstitial(); });
  }
  LoadInterstitial();
}

void AdsPluginScript::InitializeMRecAds() {
  AdService* ads = Service();
  if (!ads) return;
  // ShowMrec and HideMrec test this flag. A component activated before the SDK is ready is
  // ignored, and its request is not remembered.
  if (!mrecCreated_) {
    mrecCreated_ = true;
    ads->CreateMRec(MedaitionSetting::mrecAdId, mrecAdPosition);
  }
  if (!mrecHandlersRegistered_) {
    mrecHandlersRegistered_ = true;
    auto& ev = ads->MRec();
    ev.OnAdLoadedEvent += [](const std::string&, const AdInfo&) { engine::LogInfo(kLog, "Mrec is Loadedd...."); };
    ev.OnAdLoadFailedEvent += [](const std::string&, const AdErrorInfo&) {};
    ev.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdExpandedEvent += [](const std::string&, const AdInfo&) {};
    ev.OnAdCollapsedEvent += [](const std::string&, const AdInfo&) {};
  }
}

void AdsPluginScript::LoadAppOpenAd() {
  AdService* ads = Service();
  if (!ads) return;
  RequestAppOpenLoad();
  if (!appOpenHandlersRegistered_) {
    appOpenHandlersRegistered_ = true;
    auto& ev = ads->AppOpen();
    ev.OnAdHiddenEvent += Guarded(this, [this](const std::string&, const AdInfo&) { RequestAppOpenLoad(); });
    ev.OnAdLoadedEvent += Guarded(this, [this](const std::string&, const AdInfo&) {
      appOpenRetryAttempt = 0;
      // Ads reloaded after closing arrive here too. Without this flag each closed ad would load
      // and show the next one, without end. Later ads stay loaded until ShowAppOpen is called, for
      // example by OnAppPause. The flag is static, so a new manager in the same process does not
      // show a first ad again.
      if (!firstTimePlay) {
        ShowAppOpen();
        firstTimePlay = true;
      }
      engine::LogInfo(kLog, "Appopen Ad Loaded......");
    });
    ev.OnAdLoadFailedEvent += Guarded(this, [this](const std::string&, const AdErrorInfo& error) {
      ++appOpenRetryAttempt;
      ScheduleRetry(AdFormat::AppOpen, appOpenRetryAttempt);
      engine::LogInfo(kLog, "Appopen failed to load with error code: " + std::string(AdErrorCodeName(error.code)));
    });
  }
}

void AdsPluginScript::RequestAppOpenLoad() {
  if (AdService* ads = Service()) ads->LoadAppOpenAd(MedaitionSetting::AppOpenAdUnitId);
}

void AdsPluginScript::LoadInterstitial() {
  // Clears the due time whether a timer or a direct call led here, so PendingRetryDelay reports -1
  // again.
  retryDue_[int(AdFormat::Interstitial)] = -1;
  if (AdService* ads = Service()) ads->LoadInterstitial(MedaitionSetting::IntertetitalAdId);
}

void AdsPluginScript::LoadRewardedAd() {
  retryDue_[int(AdFormat::Rewarded)] = -1;
  if (AdService* ads = Service()) ads->LoadRewardedAd(MedaitionSetting::rewardedAdId);
}

void AdsPluginScript::ScheduleRetry(AdFormat format, int attempt) {
  float delay = RetryDelay(attempt);
  // Kept only for PendingRetryDelay to read; the CallLater below does the actual reload.
  retryDue_[int(format)] = GetTime().time + delay;
  // Game-time calls: they stand still while the time scale is 0.
  switch (format) {
    case AdFormat::Interstitial: CallLater(delay, [this] { LoadInterstitial(); }); break;
    case AdFormat::Rewarded: CallLater(delay, [this] { LoadRewardedAd(); }); break;
    case AdFormat::AppOpen:
      CallLater(delay, [this] {
        // RequestAppOpenLoad does not touch the due time, unlike the other two loaders, so it is
        // cleared here.
        retryDue_[int(AdFormat::AppOpen)] = -1;
        RequestAppOpenLoad();
      });
      break;
    // The banner and medium rectangle failure handlers never schedule a retry.
    default: break;
  }
}

float AdsPluginScript::PendingRetryDelay(AdFormat format) const {
  double due = retryDue_[int(format)];
  // With a due time of 12 the result is 2 at game time 10 and 0 at 13. An overdue retry is clamped
  // to 0 so that it cannot be mistaken for the -1 that means none is waiting.
  return due < 0 ? -1.0f : float(std::max(0.0, due - GetTime().time));
}

// ---------------------------------------------------------------- showing

void AdsPluginScript::RequestMainMenuAds() {
  if (AdService* ads = Service()) {
    // Moved before it is shown, so it does not appear first at the race position. Before the
    // banner exists both steps are skipped.
    if (bannerCreated_) ads->UpdateBannerPosition(MedaitionSetting::bannerAdId, mainMenuBannerAdPosition);
    ShowBanner();
  }
}

void AdsPluginScript::RequestBannerGamePlay() {
  if (AdService* ads = Service()) {
    if (bannerCreated_) ads->UpdateBannerPosition(MedaitionSetting::bannerAdId, gamePlayBannerAdPosition);
    ShowBanner();
  }
}

void AdsPluginScript::ShowBanner() {
  if (AdService* ads = Service(); ads && bannerCreated_) ads->ShowBanner(MedaitionSetting::bannerAdId);
}

void AdsPluginScript::HideBanner() {
  if (AdService* ads = Service(); ads && bannerCreated_) ads->HideBanner(MedaitionSetting::bannerAdId);
}

void AdsPluginScript::ShowMrec() {
  if (AdService* ads = Service(); ads && mrecCreated_) ads->ShowMRec(MedaitionSetting::mrecAdId);
}

void AdsPluginScript::HideMrec() {
  if (AdService* ads = Service(); ads && mrecCreated_) ads->HideMRec(MedaitionSetting::mrecAdId);
}

void AdsPluginScript::ShowInterstitial() {
  AdService* ads = Service();
  // Nothing is requested when no ad is ready, because the load, hidden and failure handlers
  // already keep one coming.
  if (ads && ads->IsInterstitialReady(MedaitionSetting::IntertetitalAdId))
    ads->ShowInterstitial(MedaitionSetting::IntertetitalAdId);
}

void AdsPluginScript::ShowRewardedAd() {
  AdService* ads = Service();
  if (ads && ads->IsRewardedAdReady(MedaitionSetting::rewardedAdId)) ads->ShowRewardedAd(MedaitionSetting::rewardedAdId);
}

void AdsPluginScript::ShowAppOpen() {
  AdService* ads = Service();
  if (!ads) return;
  // Asks for a load when nothing is ready, so an ad may be there for a later call. That load does
  // not display itself once firstTimePlay is set.
  if (ads->IsAppOpenAdReady(MedaitionSetting::AppOpenAdUnitId))
    ads->ShowAppOpenAd(MedaitionSetting::AppOpenAdUnitId);
  else
    RequestAppOpenLoad();
}

void AdsPluginScript::OnAppPause(bool paused) {
  // Only the return to the game matters; going into the background does nothing.
  if (paused) return;
  AdService* ads = Service();
  // A full-screen ad of our own that covers the game is not a trip to the
  // background: coming back from it must not bring up an app-open ad.
  if (!ads || ads->FullScreenAdShowing()) return;
  ShowAppOpen();
}

void AdsPluginScript::ShowPrivacyDialog() {
  // Only through the system's safe opener, which accepts http and https only.
  if (auto* services = engine::FindServices(GetWorld()))
    services->OpenUrl(privacyPolicyLink);
  else
    engine::LogWarning(kLog, "cannot open the privacy policy: this run has no system services");
}
