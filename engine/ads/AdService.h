#pragma once
// engine/ads: the advertising service the game talks to. AdService offers the
// operations of an ad mediation SDK (SDK key, initialise, banner, medium
// rectangle, interstitial, rewarded and app-open ads) and raises its events.
//
// Events are never delivered from inside an operation or from another thread:
// an implementation posts them with Post(), and DeliverEvents() hands them to
// the registered handlers on the main thread, once per frame, right after
// device input (AdSystem's BeginFrame). A handler that calls an operation
// which posts a new event sees that event at the next frame's delivery.
//
// Depends on engine/core only. It does not draw (the test network does, see
// TestAdNetwork.h) and knows nothing of the game's placements.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

// The nine screen anchors of banners and medium rectangles.
enum class AdPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };
inline constexpr int kAdPositionCount = 9;
// "top-left", "top-center", ..., "bottom-right"; the reverse returns false for an unknown name.
std::string_view AdPositionName(AdPosition p);
bool ParseAdPosition(std::string_view name, AdPosition& out);

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 5;
std::string_view AdFormatName(AdFormat f);  // "banner", "mrec", "interstitial", "rewarded", "app-open"
inline bool IsFullScreen(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen; }

// Error codes as a mediation SDK reports them.
enum class AdErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
};
// The SDK's name of a code: "NO_FILL", "NETWORK_TIMEOUT", ...
std::string_view AdErrorCodeName(AdErrorCode code);

struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Banner;
  std::string networkName;    // the network that filled the ad
  std::string placement;      // empty: the game passes none
  double revenue = 0.0;
};

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// What initialisation reports; the game ignores it.
struct SdkConfiguration {
  bool testMode = true;
  std::string countryCode;
};

// A multicast event of the SDK. Handlers are added once and never removed;
// they run only from DeliverEvents().
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  AdEvent& operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    return *this;
  }
  size_t HandlerCount() const { return handlers_.size(); }
  void Raise(const Args&... args) const {
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i](args...);
  }

 private:
  std::vector<Handler> handlers_;
};

using AdInfoEvent = AdEvent<std::string, AdInfo>;            // ad unit id, ad information
using AdErrorEvent = AdEvent<std::string, AdErrorInfo>;      // ad unit id, error information
using AdDisplayFailedEvent = AdEvent<std::string, AdErrorInfo, AdInfo>;
using AdRewardEvent = AdEvent<std::string, AdReward, AdInfo>;

// The events of one format. Not every format raises every event: banners and
// medium rectangles have no hidden, display failed or reward; full-screen ads
// no expanded or collapsed; only the rewarded ad raises reward received.
struct AdFormatEvents {
  AdInfoEvent OnAdLoadedEvent;
  AdErrorEvent OnAdLoadFailedEvent;
  AdInfoEvent OnAdDisplayedEvent;
  AdDisplayFailedEvent OnAdDisplayFailedEvent;
  AdInfoEvent OnAdClickedEvent;
  AdInfoEvent OnAdRevenuePaidEvent;
  AdInfoEvent OnAdHiddenEvent;
  AdInfoEvent OnAdExpandedEvent;
  AdInfoEvent OnAdCollapsedEvent;
  AdRewardEvent OnAdReceivedRewardEvent;
};

// One event waiting for delivery.
struct PostedAdEvent {
  enum class Kind { Initialized, Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, RevenuePaid, Hidden, Expanded, Collapsed, RewardReceived };
  Kind kind = Kind::Loaded;
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdInfo info;
  AdErrorInfo error;
  AdReward reward;
  SdkConfiguration configuration;
};
std::string_view PostedAdEventKindName(PostedAdEvent::Kind k);  // "loaded", "load failed", ...

class AdService {
 public:
  virtual ~AdService() = default;

  // --- SDK operations ---
  virtual void SetSdkKey(const std::string& key) = 0;
  // Raises OnSdkInitializedEvent once, later.
  virtual void InitializeSdk() = 0;

  // The banner exists after create and is visible only after show.
  virtual void CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
  virtual void UpdateBannerPosition(const std::string& adUnitId, AdPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void CreateMRec(const std::string& adUnitId, AdPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;

  // Full-screen formats: ready once a load succeeded and the ad was not yet shown.
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenAdReady(const std::string& adUnitId) = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

  // True while a full-screen ad covers the game (the app is then suspended).
  virtual bool FullScreenAdShowing() const = 0;

  // --- events ---
  AdEvent<SdkConfiguration> OnSdkInitializedEvent;
  AdFormatEvents& Events(AdFormat f) { return events_[size_t(f)]; }
  AdFormatEvents& Banner() { return Events(AdFormat::Banner); }
  AdFormatEvents& MRec() { return Events(AdFormat::MRec); }
  AdFormatEvents& Interstitial() { return Events(AdFormat::Interstitial); }
  AdFormatEvents& Rewarded() { return Events(AdFormat::Rewarded); }
  AdFormatEvents& AppOpen() { return Events(AdFormat::AppOpen); }

  // Queues an event (implementations).
  void Post(PostedAdEvent e) { queue_.push_back(std::move(e)); }
  size_t PendingEvents() const { return queue_.size(); }
  // Hands the events queued before this call to their handlers, in order.
  // Events posted by the handlers wait for the next call.
  void DeliverEvents();
  // Called for each delivered event just before its handlers (the demo's event list).
  std::function<void(const PostedAdEvent&)> onDelivered;

 private:
  std::array<AdFormatEvents, kAdFormatCount> events_;
  std::deque<PostedAdEvent> queue_;
};

}  // namespace engine::ads
