/*
 * Builds a scene for trying out ads and registers it in the scene catalog. The catalog entry
 * checks the requested format and passes it to the scene builder, which creates the ad manager,
 * the panels and buttons, and one view component that refers to the labels. Buttons act on the
 * current AdsPluginScript::instance, while the view reads the manager and the ad service each
 * frame and rewrites the labels. Events and log lines reach the view through callbacks set when it
 * starts; they must be undone when it is destroyed, because their owners can outlive it.
 */
#include "content/ads_demo/AdsDemo.h"

#include <cstdio>
#include <deque>
#include <memory>

#include "ads/AdsPluginScript.h"
#include "ads/MedaitionSetting.h"
#include "ads/PrivacyLink.h"
#include "ads/ShowHideRectangleAd.h"
#include "content/ads/AdsManager.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"

namespace content {

namespace {

using namespace engine;
using namespace engine::ui;
using engine::ads::AdFormat;
using engine::ads::AdPosition;

constexpr Color kPanel = Color::Hex(0x1d2233, 0.92f);
constexpr Color kText = Color::Hex(0xf4f4f0);
constexpr Color kYellow = Color::Hex(0xffd23f);
constexpr Color kBlue = Color::Hex(0x3a86ff);
constexpr Color kTeal = Color::Hex(0x2ec4b6);
constexpr Color kOrange = Color::Hex(0xff8c2a);
constexpr Color kRed = Color::Hex(0xe84a5f);
constexpr size_t kListLines = 15;

// Keeps the status labels and the event list current.
class AdsDemoView : public Component {
 public:
  // BuildAdsDemo fills these references after the component exists, so each use tests its
  // reference first.
  Ref<Label> status;
  Ref<Label> list;
  Ref<Label> coins;
  Ref<SceneObject> mrecPanel;
  std::string show;  // format to open once ready
  int coinTotal = 0;
  std::deque<std::string> lines;

  void Add(std::string line) {
    lines.push_back(std::move(line));
    while (lines.size() > kListLines) lines.pop_front();
  }

  void OnStart() override {
    // Log lines of the ad manager join the list; every line still reaches the usual output.
    previousSink_ = std::make_shared<LogSink>();
    // The sink keeps its own share of this slot, so it can still reach the earlier sink after the
    // view is gone; going through previousSink_ would need a live view. The slot is shared because
    // SetLogSink hands back the earlier sink only after the lambda has been made.
    auto previous = previousSink_;
    // Captured beside the raw pointer so that the sink and the ad callback can check that the view
    // is alive before they touch a member.
    HandleId me = Handle();
    *previous = SetLogSink([this, me, previous](LogLevel level, std::string_view area, std::string_view message) {
      if (HandleRegistry::Alive(me) && (area == "ads" || area == "test-ads")) Add("log: " + std::string(message));
      if (*previous)
        (*previous)(level, area, message);
      else
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), int(area.size()), area.data(),
                     int(message.size()), message.data());
    });
    sinkInstalled_ = true;
    if (auto* ads = GetWorld().Service<engine::ads::AdService>()) {
      ads->onDelivered = [this, me](const engine::ads::PostedAdEvent& e) {
        if (!HandleRegistry::Alive(me)) return;
        std::string line = "event: ";
        if (e.kind == engine::ads::PostedAdEvent::Kind::Initialized)
          line += "SDK initialised";
        else
          line += std::string(engine::ads::AdFormatName(e.format)) + " " +
                  std::string(engine::ads::PostedAdEventKindName(e.kind));
        if (e.kind == engine::ads::PostedAdEvent::Kind::LoadFailed ||
            e.kind == engine::ads::PostedAdEvent::Kind::DisplayFailed)
          line += " (" + std::string(engine::ads::AdErrorCodeName(e.error.code)) + ")";
        if (e.kind == engine::ads::PostedAdEvent::Kind::RewardReceived)
          line += " (" + std::to_string(e.reward.amount) + " " + e.reward.label + ")";
        Add(line);
      };
    } else {
      Add("no ad network in this run (--ads none): every button does nothing");
    }
    // The listener adds a fixed 100, matching the button's text, and not the amount in the ad
    // event. It captures the view without a liveness check, so OnDestroy has to remove it.
    if (AdsPluginScript* m = AdsPluginScript::instance)
      rewardListener_ = m->onRewardedAdComplete.AddListener([this] { coinTotal += 100; });
  }

  void OnDestroy() override {
    // previousSink_ is null until OnStart has run, so the flag keeps a view that never started
    // from dereferencing it.
    if (sinkInstalled_) SetLogSink(*previousSink_);
    if (auto* ads = GetWorld().Service<engine::ads::AdService>()) ads->onDelivered = nullptr;
    if (AdsPluginScript* m = AdsPluginScript::instance) m->onRewardedAdComplete.RemoveListener(rewardListener_);
  }

  void OnFrame() override {
    AdsPluginScript* m = AdsPluginScript::instance;
    auto* ads = GetWorld().Service<engine::ads::AdService>();
    OpenRequested(m, ads);
    if (status) status->text = StatusText(m, ads);
    if (coins) coins->text = "Coins from rewarded ads: " + std::to_string(coinTotal);
    if (list) {
      std::string text;
      for (auto& l : lines) text += l + "\n";
      list->text = text;
    }
  }

 private:
  void OpenRequested(AdsPluginScript* m, engine::ads::AdService* ads) {
    // Each early return, here and in the ready checks below, leaves show set, so the request is
    // tried again next frame. "rewarded" can thus wait through SDK start, another full-screen ad
    // and its own loading.
    if (show.empty() || !m || !ads || !m->SdkInitialized() || ads->FullScreenAdShowing()) return;
    if (show.rfind("banner:", 0) == 0) {
      // "banner:" is 7 characters, so "banner:top-left" gives "top-left". An anchor that does not
      // parse leaves the manager's position alone, and the banner is still requested.
      AdPosition p;
      if (engine::ads::ParseAdPosition(show.substr(7), p)) m->mainMenuBannerAdPosition = p;
      m->RequestMainMenuAds();
    } else if (show == "mrec") {
      if (mrecPanel) mrecPanel->SetActive(true);
    } else if (show == "interstitial") {
      if (!ads->IsInterstitialReady(MedaitionSetting::IntertetitalAdId)) return;
      m->ShowInterstitial();
    } else if (show == "rewarded") {
      if (!ads->IsRewardedAdReady(MedaitionSetting::rewardedAdId)) return;
      m->ShowRewardedAd();
    } else if (show == "app-open") {
      if (!ads->IsAppOpenAdReady(MedaitionSetting::AppOpenAdUnitId)) return;
      m->ShowAppOpen();
    }
    // Reached once the request was acted on or matched no format, so it is not repeated on later
    // frames.
    show.clear();
  }

  // Turns one format's state into text. Ready wins; otherwise a retry of 0 or more is a countdown
  // and a negative one means no retry is waiting. Not ready with 2 failures and 4 seconds left
  // gives "Rewarded: retry in 4.0 s (2 failed)", while -1 gives "Rewarded: loading (2 failed)".
  static std::string FormatLine(const char* name, bool ready, int failures, float retry) {
    char text[160];
    if (ready)
      std::snprintf(text, sizeof text, "%s: ready", name);
    else if (retry >= 0)
      std::snprintf(text, sizeof text, "%s: retry in %.1f s (%d failed)", name, retry, failures);
    else
      std::snprintf(text, sizeof text, "%s: loading (%d failed)", name, failures);
    return text;
  }

  static std::string StatusText(AdsPluginScript* m, engine::ads::AdService* ads) {
    // The order matters: the later lines dereference both pointers, and a run without an ad
    // service says so even if there is no manager either.
    if (!ads) return "Ads are off (--ads none)";
    if (!m) return "No ad manager: assets/config/ads.json could not be read (see the log)";
    if (!m->SdkInitialized()) return "Starting the ad SDK...";
    std::string s;
    s += FormatLine("Interstitial", ads->IsInterstitialReady(MedaitionSetting::IntertetitalAdId),
                    m->interstitialRetryAttempt, m->PendingRetryDelay(AdFormat::Interstitial)) + "\n";
    s += FormatLine("Rewarded", ads->IsRewardedAdReady(MedaitionSetting::rewardedAdId), m->rewardeAdRetryAttemp,
                    m->PendingRetryDelay(AdFormat::Rewarded)) + "\n";
    s += FormatLine("App-open", ads->IsAppOpenAdReady(MedaitionSetting::AppOpenAdUnitId), m->appOpenRetryAttempt,
                    m->PendingRetryDelay(AdFormat::AppOpen)) + "\n";
    s += std::string("First app-open shown: ") + (AdsPluginScript::firstTimePlay ? "yes" : "not yet");
    return s;
  }

  std::shared_ptr<LogSink> previousSink_;
  bool sinkInstalled_ = false;
  Event<>::ListenerId rewardListener_ = 0;
};

Image& Panel(Transform& parent, const char* name, const Place& at, const char* title) {
  Image& p = MakeImage(parent, name, at, kPanel, 24);
  Label& t = MakeLabel(p.GetTransform(), std::string(name) + " Title", {Anchor::StretchTop, {0, 12}, {-40, 56}},
                       title, 38, kYellow, HAlign::Left);
  t.style = FontStyle::Bold;
  return p;
}

}  // namespace

void BuildAdsDemo(Scene& scene, const std::string& assetsDir, const std::string& show) {
  // The result is not needed: the view and the buttons look up AdsPluginScript::instance when they
  // run, and both cope with there being none.
  AddAdsManager(scene, assetsDir);

  Canvas& canvas = MakeCanvas(scene, "Canvas");
  Transform& root = canvas.GetTransform();
  MakeImage(root, "Backdrop", {Anchor::Stretch, {}, {0, 0}}, Color::Hex(0x2a3050));

  SceneObject& host = scene.CreateObject("Ads demo");
  auto& view = host.AddComponent<AdsDemoView>();
  view.show = show;

  // The medium rectangle shows while this object is active (the panels' own component).
  SceneObject& mrecPanel = scene.CreateObject("Medium rectangle panel");
  mrecPanel.AddComponent<ShowHideRectangleAd>();
  // Starts inactive so that no rectangle shows until the button or the "mrec" request turns it on.
  // It is an object apart from the view's host, so switching it off does not stop the view.
  mrecPanel.SetActive(false);
  view.mrecPanel = &mrecPanel;
  PrivacyLink& privacy = host.AddComponent<PrivacyLink>();

  Image& buttons = Panel(root, "Formats", {Anchor::TopLeft, {30, 30}, {580, 860}}, "Ads demo");
  Transform& b = buttons.GetTransform();
  int index = 0;
  // Places buttons in two columns, left to right and then down. Index 0 lands at (20, 86) and
  // index 3 at (295, 222); the tenth, index 9, starts at y 630 and ends at 750, inside the
  // 860-high panel, leaving room for the coins label.
  auto button = [&](const char* text, Color c, std::function<void()> fn) {
    float x = 20 + float(index % 2) * 275, y = 86 + float(index / 2) * 136;
    ++index;
    MakeButton(b, text, {Anchor::TopLeft, {x, y}, {265, 120}}, text, c, std::move(fn), 28);
  };
  auto manager = [] { return AdsPluginScript::instance; };
  button("Banner\nmenu place", kBlue, [manager] {
    if (auto* m = manager()) m->RequestMainMenuAds();
  });
  button("Banner\nrace place", kBlue, [manager] {
    if (auto* m = manager()) m->RequestBannerGamePlay();
  });
  button("Banner\nnext anchor", kBlue, [manager] {
    if (auto* m = manager()) {
      // Steps to the next position and wraps from the last to the first. The request must follow
      // the change so that it uses the new anchor.
      m->mainMenuBannerAdPosition = AdPosition((int(m->mainMenuBannerAdPosition) + 1) % engine::ads::kAdPositionCount);
      m->RequestMainMenuAds();
    }
  });
  button("Hide\nbanner", kBlue, [manager] {
    if (auto* m = manager()) m->HideBanner();
  });
  Ref<SceneObject> panel = &mrecPanel;
  button("Medium\nrectangle", kTeal, [panel] {
    if (panel) panel->SetActive(!panel->ActiveSelf());
  });
  button("Interstitial", kOrange, [manager] {
    if (auto* m = manager()) m->ShowInterstitial();
  });
  button("Rewarded\n+100 coins", kOrange, [manager] {
    if (auto* m = manager()) m->ShowRewardedAd();
  });
  button("App-open", kOrange, [manager] {
    if (auto* m = manager()) m->ShowAppOpen();
  });
  Ref<PrivacyLink> link = &privacy;
  // Both changes are made in one press, standing in for a trip to the background and back. The
  // world is captured by reference, so it must outlive the button.
  button("Back from\nbackground", kRed, [&world = scene.GetWorld()] {
    world.SetAppPaused(true);
    world.SetAppPaused(false);
  });
  button("Privacy\npolicy", kRed, [link] {
    if (link) link->Privacy();
  });
  view.coins = &MakeLabel(b, "Coins", {Anchor::BottomLeft, {24, -16}, {540, 48}}, "", 28, kYellow, HAlign::Left);

  Image& state = Panel(root, "State", {Anchor::TopRight, {-30, 30}, {640, 290}}, "Formats");
  Label& status = MakeLabel(state.GetTransform(), "Status", {Anchor::Stretch, {0, 30}, {-40, -80}}, "", 26, kText,
                            HAlign::Left);
  status.vAlign = VAlign::Top;
  view.status = &status;

  Image& events = Panel(root, "Events", {Anchor::TopRight, {-30, 340}, {640, 550}}, "Events and log");
  Label& list = MakeLabel(events.GetTransform(), "List", {Anchor::Stretch, {0, 36}, {-40, -90}}, "", 22, kText,
                          HAlign::Left);
  list.vAlign = VAlign::Top;
  view.list = &list;
}

void AddAdsDemoScene(SceneCatalog& catalog) {
  SceneEntry e;
  e.name = "ads-demo";
  e.help = "the ad manager on its own: a button per format, the formats' state, events and log";
  e.options = {{"ad-demo-show", "FORMAT",
                "ads-demo: open a format once ready (banner:ANCHOR, mrec, interstitial, rewarded, app-open)"}};
  e.setup = [](App& app, std::string& error) {
    std::string show = app.Options().Get("ad-demo-show");
    AdPosition p;
    // Accepts the values OpenRequested handles, so a mistyped format is reported at start instead
    // of being dropped without a word. A banner passes only if the part after the colon parses.
    bool ok = show.empty() || show == "mrec" || show == "interstitial" || show == "rewarded" || show == "app-open" ||
              (show.rfind("banner:", 0) == 0 && engine::ads::ParseAdPosition(show.substr(7), p));
    if (!ok) {
      error = "--ad-demo-show takes banner:ANCHOR (top-left ... bottom-right), mrec, interstitial, rewarded or "
              "app-open, not \"" + show + "\"";
      return false;
    }
    std::string assets = app.Options().assetsDir;
    app.GetWorld().AddScene("ads-demo", [assets, show](Scene& s) { BuildAdsDemo(s, assets, show); });
    app.GetWorld().LoadScene("ads-demo");
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
