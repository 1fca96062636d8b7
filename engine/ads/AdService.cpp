/*
 * Gives the ad enums their text names and passes queued ad events on to the handlers of their
 * format. The name functions are plain lookups with a fallback for values outside the enum.
 * DeliverEvents empties the queue that Post fills, oldest event first, and picks by kind both the
 * event to raise and which parts of the posted record its handlers get.
 */
#include "engine/ads/AdService.h"

namespace engine::ads {

namespace {
// Indexed by the enum's value, so the order must stay that of AdPosition.
constexpr std::string_view kPositionNames[kAdPositionCount] = {
    "top-left",    "top-center",  "top-right",     "centered",     "center-left",
    "center-right", "bottom-left", "bottom-center", "bottom-right"};
}

std::string_view AdPositionName(AdPosition p) {
  int i = int(p);
  return i >= 0 && i < kAdPositionCount ? kPositionNames[i] : "unknown";
}

// The match is exact, including case, and out is left untouched when no name fits.
bool ParseAdPosition(std::string_view name, AdPosition& out) {
  for (int i = 0; i < kAdPositionCount; ++i)
    if (kPositionNames[i] == name) {
      out = AdPosition(i);
      return true;
    }
  return false;
}

// The option reader compares list items with these names, so changing one also changes what the
// command line accepts.
std::string_view AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "mrec";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
  }
  return "unknown";
}

std::string_view AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "UNSPECIFIED";
    case AdErrorCode::NoFill: return "NO_FILL";
    case AdErrorCode::AdLoadFailed: return "AD_LOAD_FAILED";
    case AdErrorCode::AdDisplayFailed: return "AD_DISPLAY_FAILED";
    case AdErrorCode::NetworkError: return "NETWORK_ERROR";
    case AdErrorCode::NetworkTimeout: return "NETWORK_TIMEOUT";
    case AdErrorCode::NoNetwork: return "NO_NETWORK";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FULLSCREEN_AD_ALREADY_SHOWING";
    case AdErrorCode::FullscreenAdNotReady: return "FULLSCREEN_AD_NOT_READY";
  }
  // A code outside the enum reads the same as Unspecified.
  return "UNSPECIFIED";
}

std::string_view PostedAdEventKindName(PostedAdEvent::Kind k) {
  using K = PostedAdEvent::Kind;
  switch (k) {
    case K::Initialized: return "initialised";
    case K::Loaded: return "loaded";
    case K::LoadFailed: return "load failed";
    case K::Displayed: return "displayed";
    case K::DisplayFailed: return "display failed";
    case K::Clicked: return "clicked";
    case K::RevenuePaid: return "revenue paid";
    case K::Hidden: return "hidden";
    case K::Expanded: return "expanded";
    case K::Collapsed: return "collapsed";
    case K::RewardReceived: return "reward received";
  }
  return "unknown";
}

void AdService::DeliverEvents() {
  using K = PostedAdEvent::Kind;
  // Only what was queued before this call; handlers' new events wait a frame.
  size_t n = queue_.size();
  // With three events queued and a handler that posts a fourth, n stays 3 and the fourth remains.
  // The empty test covers a handler that calls DeliverEvents itself and so uses up events counted
  // in n.
  for (size_t i = 0; i < n && !queue_.empty(); ++i) {
    // Taken out of the queue before any handler runs, so a Post from a handler can't disturb e and
    // a nested delivery can't raise it twice.
    PostedAdEvent e = std::move(queue_.front());
    queue_.pop_front();
    if (onDelivered) onDelivered(e);
    // The format is used as an array index, so it must be a real one even for Initialized, which
    // then goes to the service-wide event instead of ev.
    AdFormatEvents& ev = Events(e.format);
    switch (e.kind) {
      case K::Initialized: OnSdkInitializedEvent.Raise(e.configuration); break;
      case K::Loaded: ev.OnAdLoadedEvent.Raise(e.adUnitId, e.info); break;
      case K::LoadFailed: ev.OnAdLoadFailedEvent.Raise(e.adUnitId, e.error); break;
      case K::Displayed: ev.OnAdDisplayedEvent.Raise(e.adUnitId, e.info); break;
      case K::DisplayFailed: ev.OnAdDisplayFailedEvent.Raise(e.adUnitId, e.error, e.info); break;
      case K::Clicked: ev.OnAdClickedEvent.Raise(e.adUnitId, e.info); break;
      case K::RevenuePaid: ev.OnAdRevenuePaidEvent.Raise(e.adUnitId, e.info); break;
      case K::Hidden: ev.OnAdHiddenEvent.Raise(e.adUnitId, e.info); break;
      case K::Expanded: ev.OnAdExpandedEvent.Raise(e.adUnitId, e.info); break;
      case K::Collapsed: ev.OnAdCollapsedEvent.Raise(e.adUnitId, e.info); break;
      case K::RewardReceived: ev.OnAdReceivedRewardEvent.Raise(e.adUnitId, e.reward, e.info); break;
    }
  }
}

}  // namespace engine::ads
