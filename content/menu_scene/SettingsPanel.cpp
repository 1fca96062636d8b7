// The settings panel: sound on and off (the AudioManager's switch and its
// On / Off markers), which side the touch steering sits on, auto-accelerate
// on touch and, on a desktop, full screen. The extra choices are kept under
// their own keys in the settings store.
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuStyle.h"
#include "engine/app/App.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/AudioManager.h"
#include "game/BackNavigation.h"
#include "game/MenuSound.h"
#include "game/ProgressKeys.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

namespace {

// A gold frame behind a choice, shown while that choice is the current one.
engine::SceneObject& Marker(Transform& parent, const std::string& name, const Place& at) {
  Place frame = at;
  frame.size = frame.size + engine::Vector2{20, 20};
  frame.position = frame.position - engine::Vector2{10, 10};
  Image& m = MakeImage(parent, name, frame, colors::kGold, 36);
  m.raycastTarget = false;
  return m.Object();
}

Label& RowLabel(Transform& parent, const std::string& name, float y, const std::string& text) {
  return MakeLabel(parent, name, {Anchor::TopLeft, {90, y}, {460, 140}}, text, 46, colors::kText,
                   HAlign::Left);
}

Toggle& RowToggle(Transform& parent, const std::string& name, float y, const std::string& text, bool on) {
  Toggle& t = MakeToggle(parent, name, {Anchor::Top, {0, y}, {1100, 140}}, text, on, colors::kSlate,
                         colors::kTeal);
  if (auto* l = t.Object().GetTransform().Children().back()->Object().GetComponent<Label>()) {
    l->fontSize = 46;
    l->color = colors::kText;
  }
  return t;
}

// The window, or null in a headless run.
engine::AppPlatform* Window(engine::World& world) {
  auto* app = world.Service<engine::App>();
  return app ? app->Platform() : nullptr;
}

void ApplyFullScreen(engine::World& world, bool on) {
  if (auto* window = Window(world)) window->SetFullscreen(on);
}

}  // namespace

void BuildSettingsPanel(MenuBuild& b) {
  Dialog d = MakeDialog(*b.dialogs, "SettingsPanel", {1300, 930}, "Settings", "", kSettingsLayer);
  // Raised clear of the banner band: 25..955 of a 16:9 screen's 1080 units.
  d.box->Object().GetComponent<Image>()->position = {0, -50};
  d.panel->GetComponent<PanelMarker>()->layer = kSettingsLayer;
  d.panel->SetActive(true);  // the menu scene switches it off once built
  b.settingsPanel = d.panel;
  Transform& box = *d.box;
  engine::SceneObject* panel = d.panel;
  engine::World& world = b.scene->GetWorld();
  engine::SettingsStore& store = progress::Store(world);

  // Sound: the AudioManager's switch; the markers start as the scene sets them (on).
  RowLabel(box, "SoundLabel", 130, "Sound");
  Place onAt{Anchor::TopLeft, {700, 130}, {260, 140}}, offAt{Anchor::TopLeft, {990, 130}, {260, 140}};
  engine::SceneObject& onMark = Marker(box, "On", onAt);
  engine::SceneObject& offMark = Marker(box, "Off", offAt);
  offMark.SetActive(false);
  Button& soundOn = MenuButton(box, "SoundOn", onAt, "On", colors::kSlate, [] {
    if (auto* a = AudioManager::instance) a->SoundOn();
  });
  MenuButton(box, "SoundOff", offAt, "Off", colors::kSlate, [] {
    if (auto* a = AudioManager::instance) a->SoundOff();
  });
  if (auto* audio = b.scene->FindObjectOfType<AudioManager>(true)) {
    audio->On = &onMark;
    audio->Off = &offMark;
  }

  // Steering strip on the left (0) or the right (1) of a touch screen.
  RowLabel(box, "SteerLabel", 290, "Steering");
  Place leftAt{Anchor::TopLeft, {700, 290}, {260, 140}}, rightAt{Anchor::TopLeft, {990, 290}, {260, 140}};
  engine::SceneObject& leftMark = Marker(box, "SteerLeftMarker", leftAt);
  engine::SceneObject& rightMark = Marker(box, "SteerRightMarker", rightAt);
  bool right = store.GetInt(kSteerSideKey) == 1;
  leftMark.SetActive(!right);
  rightMark.SetActive(right);
  auto choose = [&world, &leftMark, &rightMark](int side) {
    menu_sound::Click();
    progress::Store(world).SetInt(kSteerSideKey, side);
    leftMark.SetActive(side == 0);
    rightMark.SetActive(side == 1);
  };
  MenuButton(box, "SteerLeft", leftAt, "Left", colors::kSlate, [choose] { choose(0); });
  MenuButton(box, "SteerRight", rightAt, "Right", colors::kSlate, [choose] { choose(1); });

  Toggle& autoAccel = RowToggle(box, "AutoAccelerate", 460, "Auto-accelerate on touch screens",
                                store.GetInt(kAutoAccelerateKey) == 1);
  autoAccel.onValueChanged.AddListener([&world](bool on) {
    menu_sound::Click();
    progress::Store(world).SetInt(kAutoAccelerateKey, on ? 1 : 0);
  });
  if (b.config.desktop) {
    // The window's own state: F11 and --fullscreen change it too.
    auto* window = Window(world);
    bool on = window ? window->Fullscreen() : store.GetInt(kFullScreenKey) == 1;
    Toggle& full = RowToggle(box, "FullScreen", 610, "Full screen", on);
    full.onValueChanged.AddListener([&world](bool on) {
      menu_sound::Click();
      progress::Store(world).SetInt(kFullScreenKey, on ? 1 : 0);
      ApplyFullScreen(world, on);
    });
  }

  auto close = [panel] {
    menu_sound::Click();
    panel->SetActive(false);
  };
  MenuButton(box, "SettingsDone", {Anchor::Bottom, {0, -30}, {460, 140}}, "Done", colors::kPlay, close);
  panel->AddComponent<PanelFocus>().first = &soundOn;
  b.back->Add(*panel, close);
}

}  // namespace content::menu
