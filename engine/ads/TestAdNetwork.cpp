/*
 * Simulates an ad SDK with one slot per format, driven by timers. Load starts a countdown, Advance
 * settles it as Ready or failed, and Show moves a ready full-screen ad to Showing until
 * CloseFullScreenAd empties the slot. Results are posted as events and reach the game only when
 * BeginFrame delivers them, after timers and input. While showing_ holds a format, the world is
 * suspended and input goes to that ad alone.
 */
#include "engine/ads/TestAdNetwork.h"

#include <algorithm>

#include "engine/ads/TestAdLayout.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::ads {

namespace {
constexpr const char* kLog = "test-ads";
using K = PostedAdEvent::Kind;
}  // namespace

// Mixing a constant into the seed keeps this stream apart from another generator started with the
// same seed.
TestAdNetwork::TestAdNetwork(TestAdSettings settings) : settings_(settings), random_(settings.seed ^ 0xAD5EEDull) {}

TestAdNetwork::~TestAdNetwork() = default;

AdInfo TestAdNetwork::InfoOf(AdFormat f) const {
  AdInfo info;
  info.adUnitIdentifier = slots_[int(f)].adUnitId;
  info.format = f;
  info.networkName = "Test network";
  return info;
}

void TestAdNetwork::PostEvent(K kind, AdFormat f, const AdErrorInfo* error, const AdReward* reward) {
  PostedAdEvent e;
  e.kind = kind;
  e.format = f;
  // The id is read from the slot, so callers store the current one there before posting.
  e.adUnitId = slots_[int(f)].adUnitId;
  e.info = InfoOf(f);
  if (error) e.error = *error;
  if (reward) e.reward = *reward;
  Post(std::move(e));
}

// ---------------------------------------------------------------- SDK operations

void TestAdNetwork::SetSdkKey(const std::string& key) { keySet_ = !key.empty(); }

void TestAdNetwork::InitializeSdk() {
  // Repeated calls are ignored, so Initialized is posted once. A missing key only logs a warning.
  if (initializing_ || initialized_) return;
  if (!keySet_) LogWarning(kLog, "initialised without an SDK key (the deployment settings have none)");
  initializing_ = true;
  initTimer_ = settings_.initLatency;
}

void TestAdNetwork::CreateBanner(const std::string& id, AdPosition position) {
  Slot& s = slots_[int(AdFormat::Banner)];
  s.adUnitId = id;
  s.position = position;
  // A second create only moves the banner and updates its id; it neither loads again nor changes
  // visibility.
  if (s.created) return;
  s.created = true;
  Load(AdFormat::Banner, id);
}

void TestAdNetwork::UpdateBannerPosition(const std::string&, AdPosition position) {
  slots_[int(AdFormat::Banner)].position = position;
}

void TestAdNetwork::ShowBanner(const std::string&) { slots_[int(AdFormat::Banner)].visible = true; }
void TestAdNetwork::HideBanner(const std::string&) { slots_[int(AdFormat::Banner)].visible = false; }

void TestAdNetwork::CreateMRec(const std::string& id, AdPosition position) {
  Slot& s = slots_[int(AdFormat::MRec)];
  s.adUnitId = id;
  s.position = position;
  if (s.created) return;
  s.created = true;
  Load(AdFormat::MRec, id);
}

void TestAdNetwork::ShowMRec(const std::string&) { slots_[int(AdFormat::MRec)].visible = true; }
void TestAdNetwork::HideMRec(const std::string&) { slots_[int(AdFormat::MRec)].visible = false; }

void TestAdNetwork::Load(AdFormat f, const std::string& id) {
  Slot& s = slots_[int(f)];
  // A banner or rectangle cannot load before its create call; full-screen formats need none.
  if (!IsFullScreen(f) && !s.created) return;
  s.adUnitId = id;
  // A load already under way or an ad waiting to be shown makes a new request a no-op.
  if (s.state == State::Loading || s.state == State::Ready || s.state == State::Showing) return;
  // Counts accepted requests only, including the automatic retries made from Advance.
  ++s.loadRequests;
  s.state = State::Loading;
  s.timer = settings_.loadLatency;
}

bool TestAdNetwork::IsReady(AdFormat f, const std::string&) const { return slots_[int(f)].state == State::Ready; }

void TestAdNetwork::Show(AdFormat f, const std::string& id) {
  Slot& s = slots_[int(f)];
  s.adUnitId = id;
  AdErrorInfo error;
  // Tested before showing_, so showing the same format twice reports not ready, because its slot
  // is in Showing rather than Ready.
  if (s.state != State::Ready) {
    error.code = AdErrorCode::FullscreenAdNotReady;
    error.message = "no ad is ready";
    PostEvent(K::DisplayFailed, f, &error);
    return;
  }
  // The refused ad stays Ready and can be shown once the current one closes.
  if (showing_ >= 0) {
    error.code = AdErrorCode::FullscreenAdAlreadyShowing;
    error.message = "another full-screen ad is on screen";
    PostEvent(K::DisplayFailed, f, &error);
    return;
  }
  if (settings_.displayFails[int(f)]) {
    s.state = State::None;  // the ad is spent
    error.code = AdErrorCode::AdDisplayFailed;
    error.message = "the test network was set to fail this format's display";
    PostEvent(K::DisplayFailed, f, &error);
    return;
  }
  ++s.shows;
  s.state = State::Showing;
  s.shownFor = 0;
  s.rewarded = false;
  s.timer = f == AdFormat::Rewarded ? settings_.rewardedSeconds : 0.0;
  showing_ = int(f);
  closePressed_ = false;
  // Whatever is held as it opens (the press or key that opened it) belongs to
  // the game: it counts for the ad only once released and pressed again.
  heldAtOpen_.clear();
  escapeHeld_ = padBHeld_ = false;
  // No world is known before the first BeginFrame or EndFrame; then nothing counts as held.
  if (InputSystem* in = world_ ? FindInput(*world_) : nullptr) {
    for (const Pointer& p : in->Pointers())
      if (!p.ended) heldAtOpen_.push_back(p.id);
    escapeHeld_ = in->GetKey(key::Escape);
    padBHeld_ = in->GamepadButtonHeld(GamepadButton::B);
  }
  Suspend(true);
  PostEvent(K::Displayed, f);
}

void TestAdNetwork::CloseFullScreenAd() {
  // Makes a repeated close harmless: Hidden is posted once per showing.
  if (showing_ < 0) return;
  AdFormat f = AdFormat(showing_);
  Slot& s = slots_[showing_];
  s.state = State::None;
  showing_ = -1;
  closePressed_ = false;
  Suspend(false);
  PostEvent(K::Hidden, f);
}

void TestAdNetwork::ClickAd(AdFormat f) {
  const Slot& s = slots_[int(f)];
  if (s.state == State::Showing || OnScreen(f)) PostEvent(K::Clicked, f);
}

bool TestAdNetwork::ShowingFormat(AdFormat& out) const {
  if (showing_ < 0) return false;
  out = AdFormat(showing_);
  return true;
}

bool TestAdNetwork::OnScreen(AdFormat f) const {
  const Slot& s = slots_[int(f)];
  return s.created && s.visible && s.state == State::Ready;
}

void TestAdNetwork::ScriptLoads(AdFormat f, std::vector<bool> fills) {
  for (bool b : fills) slots_[int(f)].script.push_back(b);
}

// Scripted results and formats that never fill return before the random draw, so they do not shift
// the rolls that later loads get.
bool TestAdNetwork::DrawFill(Slot& s, AdFormat f) {
  if (!s.script.empty()) {
    bool fill = s.script.front();
    s.script.pop_front();
    return fill;
  }
  if (settings_.neverFills[int(f)]) return false;
  // One draw per load from the network's own stream, whatever the fill rate.
  float roll = random_.Value();
  // A rate of 0.25 fills on rolls below 0.25; a rate of 1 fills whatever the roll.
  return settings_.fillRate >= 1.0f || roll < settings_.fillRate;
}

// ---------------------------------------------------------------- frames

void TestAdNetwork::Advance(float dt) {
  if (initializing_) {
    initTimer_ -= dt;
    if (initTimer_ <= 0) {
      initializing_ = false;
      initialized_ = true;
      PostedAdEvent e;
      e.kind = K::Initialized;
      Post(std::move(e));
    }
  }
  for (int i = 0; i < kAdFormatCount; ++i) {
    AdFormat f = AdFormat(i);
    Slot& s = slots_[i];
    switch (s.state) {
      case State::Loading:
        s.timer -= dt;
        // With 1 s latency and 0.25 s frames, the load settles on the fourth frame.
        if (s.timer > 0) break;
        if (DrawFill(s, f)) {
          s.state = State::Ready;
          PostEvent(K::Loaded, f);
        } else {
          AdErrorInfo error;
          error.code = settings_.loadErrorCode;
          error.message = "the test network did not fill this load";
          PostEvent(K::LoadFailed, f, &error);
          s.state = State::None;
          // Banners and rectangles refresh on their own, as the SDK's do.
          if (!IsFullScreen(f)) s.timer = settings_.bannerRetrySeconds;
        }
        break;
      case State::None:
        if (!IsFullScreen(f) && s.created) {
          s.timer -= dt;
          if (s.timer <= 0) Load(f, s.adUnitId);
        }
        break;
      case State::Showing: {
        s.shownFor += dt;
        // The rewarded flag stops the countdown after the grant, so one showing gives at most one
        // reward.
        if (f == AdFormat::Rewarded && !s.rewarded) {
          s.timer -= dt;
          if (s.timer <= 0) {
            s.timer = 0;
            s.rewarded = true;
            AdReward reward{"coins", 100};
            PostEvent(K::RewardReceived, f, nullptr, &reward);
          }
        }
        double until = settings_.autoCloseSeconds;
        // The delay counts from the end of the countdown: 2 s auto-close with an 8 s reward closes
        // at 10 s. A negative setting turns auto-close off.
        if (f == AdFormat::Rewarded) until += settings_.rewardedSeconds;
        if (settings_.autoCloseSeconds >= 0 && showing_ == i && s.shownFor >= until) CloseFullScreenAd();
        break;
      }
      case State::Ready: break;
    }
  }
}

void TestAdNetwork::ReadInput(World& world) {
  InputSystem* in = FindInput(world);
  if (!in) return;
  // An empty size is ignored, keeping the last one known from input, drawing or the 1280 x 720
  // default.
  if (in->ScreenSize().x > 0 && in->ScreenSize().y > 0) screen = in->ScreenSize();
  if (showing_ >= 0) {
    // Each flag can only go from true to false here, so once the key or button is seen released,
    // its next press closes the ad.
    escapeHeld_ = escapeHeld_ && in->GetKey(key::Escape);
    padBHeld_ = padBHeld_ && in->GamepadButtonHeld(GamepadButton::B);
    if ((!escapeHeld_ && in->GetKeyDown(key::Escape)) || (!padBHeld_ && in->GamepadButtonDown(GamepadButton::B))) {
      CloseFullScreenAd();
      return;
    }
    Rect close = TestAdLayout::CloseButton(screen);
    for (const Pointer& p : in->Pointers()) {
      auto held = std::find(heldAtOpen_.begin(), heldAtOpen_.end(), p.id);
      if (held != heldAtOpen_.end()) {
        // Forgetting the id on release lets a later press that reuses it count for the ad. The
        // erase invalidates held, so the loop moves straight on.
        if (p.ended) heldAtOpen_.erase(held);
        continue;
      }
      // Press and release are tested separately, so a tap that begins and ends within one frame
      // still closes the ad.
      if (p.began) {
        if (close.Contains(p.position))
          closePressed_ = true;
        else
          ClickAd(AdFormat(showing_));
      }
      // Closes on release over the button, so the release does not reach the game.
      if (p.ended && closePressed_ && close.Contains(p.position)) {
        CloseFullScreenAd();
        // showing_ is now -1, and another press in this loop would use it as a slot index, so the
        // loop must end here.
        return;
      }
    }
    // Leaving here keeps presses on a full-screen ad from also clicking a banner beneath it.
    return;
  }
  for (AdFormat f : {AdFormat::MRec, AdFormat::Banner}) {
    if (!OnScreen(f)) continue;
    Rect r = f == AdFormat::Banner ? TestAdLayout::Banner(screen, slots_[int(f)].position)
                                   : TestAdLayout::MRec(screen, slots_[int(f)].position);
    for (const Pointer& p : in->Pointers())
      if (p.began && r.Contains(p.position)) ClickAd(f);
  }
}

void TestAdNetwork::BeginFrame(World& world) {
  world_ = &world;
  // Suspends the world again if something else resumed it, or if the ad opened before a world was
  // known.
  if (suspended_ && !world.Suspended()) world.SetSuspended(true);
  // Unscaled time keeps countdowns running while the world is suspended; game time would stall
  // them.
  Advance(world.time.unscaledDeltaTime);
  ReadInput(world);
  // Delivered last, so events from this frame's timers and input reach the handlers in the same
  // frame.
  DeliverEvents();
}

void TestAdNetwork::EndFrame(World& world) { world_ = &world; }

void TestAdNetwork::Suspend(bool on) {
  // Remembered even without a world, so that BeginFrame can apply it later.
  suspended_ = on;
  if (world_) world_->SetSuspended(on);
}

}  // namespace engine::ads
