/*
 * Builds the widget, sound and input demo in code and registers it as a scene that can be chosen
 * by name. One builder creates a shared state object, the sound players and the canvas, then calls
 * a helper for each panel, the touch controls, the modal and the 3D objects. Button and slider
 * listeners hold the shared state, and through it play clips and write the status line. Many
 * object names matter, because the scripted player and the camera set-up find objects by them.
 */
#include "content/ui_demo/UiDemo.h"

#include <memory>

#include "content/ui_demo/DemoParts.h"
#include "content/ui_demo/DemoSounds.h"
#include "engine/app/Services.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Ui.h"

namespace content {

namespace {

using namespace engine;
using namespace engine::ui;
using ui_demo::DemoSounds;

constexpr Color kPanel = Color::Hex(0x1d2233, 0.88f);
constexpr Color kOrange = Color::Hex(0xff8c2a);
constexpr Color kBlue = Color::Hex(0x3a86ff);
// DemoParts.cpp repeats this value, kRed and kTrack as literals for its lamps and meter, so a
// colour changed here must be changed there too.
constexpr Color kTeal = Color::Hex(0x2ec4b6);
constexpr Color kRed = Color::Hex(0xe84a5f);
constexpr Color kYellow = Color::Hex(0xffd23f);
constexpr Color kTrack = Color::Hex(0x3a3f52);
constexpr Color kText = Color::Hex(0xf4f4f0);

// The demo's own control names, the same as the game's, on keys, gamepad and touch.
void DefineDemoControls(InputSystem& in) {
  // The input view also shows a "Vertical" axis, which nothing below defines, so it is left to
  // this call.
  in.DefineStandardControls();
  // The names are the link between parts: the input view reads "Accel" and the Go touch button
  // drives it by the same string, so a rename has to be made in all of them.
  in.DefineAxis({.name = "Accel", .positiveKeys = {key::Up, key::W}, .positiveButtons = {GamepadButton::A},
                 .sticks = {{GamepadAxis::TriggerRight, 1.0f}}, .gravity = 6, .sensitivity = 6, .deadZone = 0.05f});
  in.DefineAxis({.name = "Brake", .positiveKeys = {key::Down, key::S}, .positiveButtons = {GamepadButton::B},
                 .sticks = {{GamepadAxis::TriggerLeft, 1.0f}}, .gravity = 6, .sensitivity = 6, .deadZone = 0.05f});
  in.DefineAxis({.name = "Horizontal", .positiveKeys = {key::Right, key::D}, .negativeKeys = {key::Left, key::A},
                 .positiveButtons = {GamepadButton::DpadRight}, .negativeButtons = {GamepadButton::DpadLeft},
                 .sticks = {{GamepadAxis::LeftX, 1.0f}}, .gravity = 5, .sensitivity = 4, .deadZone = 0.15f,
                 .snap = true});
  in.DefineAxis({.name = "Camera X", .positiveKeys = {key::E}, .negativeKeys = {key::Q},
                 .sticks = {{GamepadAxis::RightX, 1.0f}}, .gravity = 4, .sensitivity = 4, .deadZone = 0.2f});
  // Stick only, with no keys; the scale of -1 flips the stick's sign.
  in.DefineAxis({.name = "Camera Y", .sticks = {{GamepadAxis::RightY, -1.0f}}, .deadZone = 0.2f});
  in.DefineButton({.name = "Drift", .keys = {key::LeftShift, key::RightShift}, .buttons = {GamepadButton::RightShoulder}});
  in.DefineButton({.name = "Boost", .keys = {key::X}, .buttons = {GamepadButton::LeftShoulder}});
  in.DefineButton({.name = "Look Back", .keys = {key::C}, .buttons = {GamepadButton::RightStick}});
}

Image& Panel(Transform& parent, const char* name, const Place& at, const char* title) {
  Image& p = MakeImage(parent, name, at, kPanel, 24);
  // The title gets its own object name, so a search for the panel's name does not meet it. Callers
  // place their widgets under the returned image, below the title strip.
  Label& t = MakeLabel(p.GetTransform(), std::string(name) + " Title", {Anchor::StretchTop, {0, 14}, {-40, 56}}, title,
                       40, kYellow, HAlign::Left);
  t.style = FontStyle::Bold;
  return p;
}

// State shared by the listeners, which each capture the shared_ptr by value, so it outlives the
// function that builds the scene. The references are tested before use, so a click still works
// when a player or label is absent.
struct Demo {
  DemoSounds sounds;
  Ref<SoundPlayer> ui;
  Ref<SoundPlayer> engine;
  Ref<Label> status;
  Ref<Label> coins;
  // The true total, kept apart from the label because the label's text lags behind it while the
  // tween runs.
  int coinTotal = 0;
  void Play(const ClipRef& clip, float volume = 1.0f) {
    if (ui) ui->PlayOneShot(clip, volume);
  }
  void Say(std::string s) {
    if (status) status->text = std::move(s);
  }
};

// The buttons stand in two columns, 240 wide, at x 30 and 290. That leaves a gap of 20 between
// them and a margin of 30 on both sides of the 560 wide panel.
void BuildSoundPanel(Transform& root, const std::shared_ptr<Demo>& d) {
  Image& p = Panel(root, "Sounds", {Anchor::TopLeft, {30, 120}, {560, 640}}, "Sounds");
  Transform& t = p.GetTransform();
  // The text is used both as caption and as object name, so changing a caption can break a lookup
  // such as the tour's "Engine".
  auto button = [&](const char* text, Vector2 at, Color c, std::function<void()> fn) -> Button& {
    return MakeButton(t, text, {Anchor::TopLeft, at, {240, 84}}, text, c, std::move(fn), 32);
  };
  button("Click", {30, 90}, kBlue, [d] { d->Play(d->sounds.click), d->Say("click"); });
  button("Chime", {290, 90}, kTeal, [d] { d->Play(d->sounds.chime), d->Say("chime"); });
  button("Whoosh", {30, 190}, kOrange, [d] { d->Play(d->sounds.whoosh), d->Say("whoosh"); });
  button("Stars x3", {290, 190}, kYellow, [d] {
    for (int i = 0; i < 3; ++i) d->Play(d->sounds.star, 0.8f);  // overlapping, as a first place does
    d->Say("three stars at once");
  });
  // Created without a handler because the listener needs the finished button, to reach the label
  // inside it.
  Button& engineButton = button("Engine", {30, 290}, kRed, nullptr);
  Button* eb = &engineButton;
  engineButton.onClick.AddListener([d, eb] {
    d->Play(d->sounds.click);
    if (!d->engine) return;
    // Read before the switch, so it holds the state the loop is about to enter.
    bool on = !d->engine->IsPlaying();
    if (on)
      d->engine->Play();
    else
      d->engine->Stop();
    // The caption names what the next press does: "Engine off" while the loop runs. Only the text
    // changes; the object keeps the name "Engine".
    if (Label* l = eb->GetComponentInChildren<Label>()) l->text = on ? "Engine off" : "Engine";
    d->Say(on ? "engine running (loop)" : "engine stopped");
  });
  Button& locked = button("Locked", {290, 290}, kTrack, [d] { d->Play(d->sounds.buzz); });
  locked.interactable = false;

  Toggle& sound = MakeToggle(t, "Sound on", {Anchor::TopLeft, {30, 400}, {500, 64}}, "Sound on", true, kText, kTeal);
  sound.onValueChanged.AddListener([d, &sound](bool on) {
    // The volume is set before the click is played, so the click is heard when sound comes on and
    // is silent when it goes off.
    SetMasterVolume(sound.GetWorld(), on ? 1.0f : 0.0f);
    d->Play(d->sounds.click);
    d->Say(on ? "sound on" : "sound off");
  });

  MakeLabel(t, "Volume label", {Anchor::TopLeft, {30, 490}, {200, 50}}, "Volume", 30, kText, HAlign::Left);
  Slider& volume = MakeSlider(t, "Volume", {Anchor::TopLeft, {230, 505}, {290, 24}}, 0, 1, 1, kTrack, kTeal);
  volume.onValueChanged.AddListener([&volume](float v) { SetMasterVolume(volume.GetWorld(), v); });

  MakeLabel(t, "Pitch label", {Anchor::TopLeft, {30, 570}, {200, 50}}, "Pitch", 30, kText, HAlign::Left);
  // From half to double, starting at 1. It acts on the engine loop alone; the one-shot sounds come
  // from the other player.
  Slider& pitch = MakeSlider(t, "Pitch", {Anchor::TopLeft, {230, 585}, {290, 24}}, 0.5f, 2, 1, kTrack, kOrange);
  pitch.onValueChanged.AddListener([d](float v) {
    if (d->engine) d->engine->pitch = v;
  });
}

// Needs the modal to exist already, because the "Open a panel" button keeps a pointer to it.
void BuildMiddle(Transform& root, const std::shared_ptr<Demo>& d, Image& modal) {
  Image& p = Panel(root, "Meters", {Anchor::Top, {0, 120}, {700, 400}}, "Meters and tweens");
  Transform& t = p.GetTransform();

  MakeLabel(t, "Boost label", {Anchor::TopLeft, {30, 90}, {160, 44}}, "Boost", 30, kText, HAlign::Left);
  Image& meterBack = MakeImage(t, "Boost meter", {Anchor::TopLeft, {190, 96}, {470, 32}}, kTrack, 16);
  Image& meterFill = MakeImage(meterBack.GetTransform(), "Boost fill", {Anchor::Stretch, {}, {}}, kRed, 16);
  // The meter component sits on the panel and only refers to the fill image, which stretches over
  // its track.
  p.Object().AddComponent<ui_demo::ChargingMeter>().fill = &meterFill;

  MakeLabel(t, "Loading label", {Anchor::TopLeft, {30, 160}, {160, 44}}, "Loading", 30, kText, HAlign::Left);
  Slider& bar = MakeSlider(t, "Loading bar", {Anchor::TopLeft, {190, 166}, {470, 32}}, 0, 112, 0, kTrack, kBlue, false);
  bar.wholeNumbers = true;
  Label& barValue = MakeLabel(bar.GetTransform(), "Loading value", {Anchor::Stretch, {}, {}}, "0", 24, kText);
  // The number follows the slider's own change event, so it keeps step with the tween without any
  // code per frame.
  bar.onValueChanged.AddListener([&barValue](float v) { barValue.text = std::to_string(int(v)); });
  MakeButton(t, "Load", {Anchor::TopLeft, {30, 240}, {200, 76}}, "Load", kBlue, [d, &bar] {
    d->Play(d->sounds.whoosh);
    // Back to zero first, so that each press runs the whole bar, also when it is already full or
    // still moving.
    bar.SetValue(0);
    TweenValue(bar, bar.maxValue, 2.0f, /*snap=*/true);
    d->Say("loading bar: 0 to 112 in 2 s, whole numbers");
  });

  Label& coins = MakeLabel(t, "Coins", {Anchor::TopLeft, {250, 240}, {200, 76}}, " 0 $ ", 40, kYellow);
  coins.style = FontStyle::Bold;
  d->coins = &coins;
  MakeButton(t, "Add coins", {Anchor::TopLeft, {460, 240}, {200, 76}}, "+500", kYellow, [d] {
    d->Play(d->sounds.chime);
    // The total jumps at once and the text catches up over 2 s. A second press during the first
    // tween therefore aims at 1000, not at 500 added to a half-changed number.
    d->coinTotal += 500;
    if (d->coins) TweenText(*d->coins, " " + std::to_string(d->coinTotal) + " $ ", 2.0f, Scramble::Custom, "00");
    d->Say("coin text: digits over 2 s");
  });
  Image* m = &modal;
  MakeButton(t, "Open panel", {Anchor::TopLeft, {30, 330}, {630, 70}}, "Open a panel", kTeal, [d, m] {
    d->Play(d->sounds.click);
    m->Object().SetActive(true);
  });

  // Levels in a list that scrolls sideways.
  Image& lp = MakeImage(root, "Levels panel", {Anchor::Top, {0, 535}, {700, 225}}, kPanel, 24);
  // The content is 12 * 170 + 10 = 2050 wide: each 160 wide button takes a step of 170, and the
  // last 10 matches the margin on the left. With 660 visible, 1390 remain to scroll. A different
  // number of levels needs this width and the loop changed together.
  ScrollView& list = MakeScrollView(lp.GetTransform(), "Levels", {Anchor::Top, {0, 14}, {660, 150}}, {12 * 170 + 10, 150},
                                    true);
  for (int i = 0; i < 12; ++i) {
    Color c = i < 4 ? kOrange : kTrack;
    Button& b = MakeButton(list.content->GetTransform(), "Level " + std::to_string(i + 1),
                           {Anchor::Left, {10.0f + 170.0f * i, 0}, {160, 140}}, std::to_string(i + 1), c, nullptr, 56);
    // The first four levels, i from 0 to 3, can be chosen; the others are shown in the track
    // colour and do not react.
    b.interactable = i < 4;
    // The index is captured by value, so each button reports its own number: i of 2 says "level 3
    // chosen".
    b.onClick.AddListener([d, i] {
      d->Play(d->sounds.click);
      d->Say("level " + std::to_string(i + 1) + " chosen");
    });
  }
  ScrollView* lv = &list;
  MakeButton(lp.GetTransform(), "Back to start", {Anchor::Bottom, {0, -10}, {300, 46}}, "Back to start", kBlue,
             [d, lv] {
               d->Play(d->sounds.click);
               lv->ScrollToStart();
             }, 26);
}

// Fills the rows of an InputView component that it adds to the host object. That component then
// refreshes the widgets each frame, so nothing here needs a listener.
void BuildInputView(Transform& root, SceneObject& host) {
  Image& p = Panel(root, "Input", {Anchor::TopRight, {-30, 120}, {560, 500}}, "Input");
  Transform& t = p.GetTransform();
  auto& view = host.AddComponent<ui_demo::InputView>();
  const char* axes[] = {"Horizontal", "Vertical", "Accel", "Brake", "Camera X", "Camera Y"};
  float y = 80;
  for (const char* a : axes) {
    MakeLabel(t, std::string(a) + " name", {Anchor::TopLeft, {30, y}, {190, 44}}, a, 28, kText, HAlign::Left);
    // The range is -1 to 1 for every axis, so an axis at rest stands in the middle. The slider
    // only displays, hence no interaction.
    Slider& s = MakeSlider(t, a, {Anchor::TopLeft, {220, y + 12}, {200, 20}}, -1, 1, 0, kTrack, kBlue);
    s.interactable = false;
    Label& v = MakeLabel(t, std::string(a) + " value", {Anchor::TopLeft, {430, y}, {110, 44}}, "+0.00", 28, kText,
                         HAlign::Right);
    view.axes.push_back({a, &s, &v});
    // Six rows from 80 in steps of 50 leave y at 380; the 6 added later puts the lamps at 386.
    y += 50;
  }
  struct LampDef {
    const char* text;
    const char* button;
    // Read only when the button name is empty, as for the item lamp; the 0 in the other rows is
    // never looked up.
    int key;
  } lamps[] = {{"Drift", "Drift", 0}, {"Boost", "Boost", 0}, {"Item (Z)", "", key::Z}, {"Look back", "Look Back", 0}};
  float x = 30;
  y += 6;
  for (auto& l : lamps) {
    Image& lamp = MakeImage(t, std::string(l.text) + " lamp", {Anchor::TopLeft, {x, y}, {120, 60}}, kTrack, 14);
    MakeLabel(lamp.GetTransform(), std::string(l.text) + " text", {Anchor::Stretch, {}, {}}, l.text, 22, kText);
    view.lamps.push_back({l.button, l.key, &lamp});
    // A lamp of 120 and a gap of 7: the four start at 30, 157, 284 and 411, and the last ends at
    // 531 in a panel 560 wide.
    x += 127;
  }
  view.devices = &MakeLabel(t, "Devices", {Anchor::BottomLeft, {30, -14}, {500, 40}}, "", 26, kText, HAlign::Left);
}

// The touch widgets are tied to the same axes, button and key that the input view reads. The tour
// finds "Steer" and "Go" by name.
void BuildTouchControls(Transform& root) {
  Color c = Color::Hex(0xffffff, 0.22f);
  MakeTouchSteering(root, "Steer", {Anchor::BottomLeft, {40, -40}, {560, 150}}, "Horizontal", c,
                    Color::Hex(0xffffff, 0.8f));
  TouchButton& item = MakeTouchButton(root, "Item", {Anchor::BottomRight, {-230, -290}, {150, 150}}, "Item", c);
  // Items have no named button in this demo, so this control stands for the Z key, the one the
  // item lamp watches.
  item.keyCode = key::Z;
  TouchButton& drift = MakeTouchButton(root, "Drift", {Anchor::BottomRight, {-50, -290}, {150, 150}}, "Drift", c);
  drift.buttonName = "Drift";
  TouchButton& brake = MakeTouchButton(root, "Brake", {Anchor::BottomRight, {-310, -40}, {200, 200}}, "Brake", c);
  brake.axisName = "Brake";
  TouchButton& go = MakeTouchButton(root, "Go", {Anchor::BottomRight, {-40, -40}, {230, 230}}, "Go", c);
  go.axisName = "Accel";
}

// Builds the panel under one full-screen dimming image and returns that image, so a single
// SetActive shows or hides everything in it. The caller has to move it behind its later siblings
// in the drawing order.
Image& BuildModal(Transform& root, const std::shared_ptr<Demo>& d) {
  Image& dim = MakeImage(root, "Modal", {Anchor::Stretch, {}, {}}, Color(0, 0, 0, 0.6f));
  Image& box = MakeImage(dim.GetTransform(), "Modal box", {Anchor::Center, {}, {760, 380}}, Color::Hex(0x2a3047), 28);
  MakeLabel(box.GetTransform(), "Modal text", {Anchor::Top, {0, 40}, {680, 160}},
            "A panel switched on over the others.\nIt blocks what is behind it.", 34, kText);
  Image* dp = &dim;
  // Web addresses go to the desktop's browser; anything but http or https is refused, and
  // a second one within a second is ignored.
  auto open = [d, dp](const char* url) {
    SystemServices* services = FindServices(dp->GetWorld());
    // With no system services the call is skipped and counts as refused, giving the buzz and the
    // "not opened" text.
    bool ok = services && services->OpenUrl(url);
    d->Play(ok ? d->sounds.chime : d->sounds.buzz);
    d->Say(std::string(ok ? "opened " : "not opened (the log says why): ") + url);
  };
  MakeButton(box.GetTransform(), "Open page", {Anchor::Bottom, {-250, -40}, {220, 84}}, "Web page", kBlue,
             [open] { open("https://example.org/"); }, 28);
  MakeButton(box.GetTransform(), "Bad address", {Anchor::Bottom, {250, -40}, {220, 84}}, "Bad address", kRed,
             [open] { open("ftp://example.org/file"); }, 28);
  MakeButton(box.GetTransform(), "Close", {Anchor::Bottom, {0, -40}, {220, 84}}, "Close", kOrange, [d, dp] {
    d->Play(d->sounds.click);
    dp->Object().SetActive(false);
  });
  // Starts hidden; the "Open a panel" button switches it on and Close switches it off again.
  dim.Object().SetActive(false);
  return dim;
}

void Build3D(Scene& scene, Transform& canvasRoot) {
  auto matte = MakeMaterial();
  SceneObject& ground = scene.CreateObject("Ground");
  ground.AddComponent<MeshRenderer>(shapes::Box({80, 0.2f, 80}, Color::Hex(0x68b551)), matte);
  // The slab is 0.2 thick, so a centre at -0.1 puts its top at height 0. The karts are 0.8 high
  // and circle at 0.4, which stands them on it.
  ground.GetTransform().SetPosition({0, -0.1f, 0});
  const struct {
    const char* name;
    Color color;
    float start;
  } karts[] = {{"Blue kart", kBlue, 0}, {"Red kart", kRed, 180}};
  for (auto& k : karts) {
    SceneObject& o = scene.CreateObject(k.name);
    o.AddComponent<MeshRenderer>(shapes::Box({1.4f, 0.8f, 2.2f}, k.color), matte);
    auto& orbit = o.AddComponent<ui_demo::Orbiter>();
    // The object gets no position here; its Orbiter sets the whole pose every frame.
    orbit.centre = {0, 0.4f, 12};
    orbit.radius = 2.2f;
    orbit.angle = k.start;
    WorldLabel& label = Make<WorldLabel>(canvasRoot, std::string(k.name) + " label", {Anchor::TopLeft, {}, {260, 54}});
    label.text = k.name;
    label.fontSize = 30;
    label.shadow = true;
    label.pivot = {0.5f, 1.0f};  // stands on the point above the box
    label.target = &o;
    // Measured from the box's centre: 0.4 + 0.7 is 1.1, which is 0.3 above the top at 0.8.
    label.worldOffset = {0, 0.7f, 0};
  }
  SceneObject& cam = scene.CreateObject("Main camera");
  // Looking a little upwards, so the boxes circle low in the picture, below the panels.
  cam.GetTransform().SetPose({0, 2.6f, 2}, Quaternion::LookRotation(Vector3(0, 3.3f, 12) - Vector3(0, 2.6f, 2)));
  cam.AddComponent<Camera>().fieldOfView = 50;
}

// Puts the whole scene together. The order matters in places: the shared state comes before the
// panels that capture it, the modal before the panel whose button opens it, and the 3D objects
// before the search for their camera.
void BuildScene(Scene& scene, const std::string& script) {
  World& world = scene.GetWorld();
  // Without an input system the scene is still built, but the demo's controls are not defined.
  if (InputSystem* in = FindInput(world)) DefineDemoControls(*in);
  auto d = std::make_shared<Demo>();
  d->sounds = ui_demo::MakeDemoSounds();

  // Two players, so that stopping the engine loop or changing its pitch leaves the one-shot sounds
  // alone.
  SceneObject& speakers = scene.CreateObject("Interface sounds");
  d->ui = &speakers.AddComponent<SoundPlayer>();
  SceneObject& engineObj = scene.CreateObject("Engine sound");
  SoundPlayer& engine = engineObj.AddComponent<SoundPlayer>();
  engine.clip = d->sounds.engine;
  engine.loop = true;
  engine.volume = 0.6f;
  d->engine = &engine;
  scene.CreateObject("Ears").AddComponent<AudioListener>();

  Canvas& canvas = MakeCanvas(scene, "Canvas");
  Transform& root = canvas.GetTransform();


  Image& bar = MakeImage(root, "Top bar", {Anchor::StretchTop, {}, {0, 90}}, Color::Hex(0x11141f, 0.92f));
  // A picture made in code: a chequered flag, 8 x 6 squares drawn crisp.
  Image& flag = MakeImage(bar.GetTransform(), "Flag", {Anchor::Left, {30, 0}, {88, 66}}, Color::White(), 10);
  if (ui::UiSystem* widgets = world.GetSystem<ui::UiSystem>()) {
    uint8_t px[8 * 6 * 4];
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        // Squares with an even x + y are light, the odd ones dark: x 3, y 2 gives 5, so 30. Its
        // four bytes start at (2 * 8 + 3) * 4 = 76.
        uint8_t v = ((x + y) & 1) ? 30 : 245;
        uint8_t* p = px + (y * 8 + x) * 4;
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    flag.texture = widgets->AddTexture(8, 6, px, /*smooth=*/false);
  }
  Label& title = MakeLabel(bar.GetTransform(), "Title", {Anchor::Left, {140, 0}, {800, 80}}, "Skidpan widgets", 48,
                           kText, HAlign::Left);
  title.style = FontStyle::Bold;
  d->status = &MakeLabel(bar.GetTransform(), "Status", {Anchor::Right, {-30, 0}, {900, 80}},
                         "arrows or d-pad move the focus, Return clicks", 30, kYellow, HAlign::Right);

  BuildSoundPanel(root, d);
  BuildInputView(root, canvas.Object());
  BuildTouchControls(root);
  Image& modal = BuildModal(root, d);
  BuildMiddle(root, d, modal);
  Build3D(scene, root);  // the labels over the boxes: over the panels
  // LabelCamera reads the Camera on its own object, so it has to be added to this one.
  if (SceneObject* cam = scene.Find("Main camera")) cam->AddComponent<ui_demo::LabelCamera>().canvas = &canvas;
  // The modal panel is drawn last, over everything.
  modal.GetTransform().SetParent(nullptr);
  // It was built before the meters and the kart labels; attaching it again puts it after them
  // among the root's children.
  modal.GetTransform().SetParent(&root);
  // Keep the demo's state alive as long as the scene.
  speakers.AddComponent<ui_demo::Holder>().state = d;
  // With an empty script no player is added and the demo waits for real input.
  if (!script.empty()) speakers.AddComponent<ui_demo::DemoScript>().script = script;
}

}  // namespace

// The script name is not checked here; an unknown word ends up playing the tour.
void BuildUiDemo(engine::Scene& scene, const std::string& script) { BuildScene(scene, script); }

// Adds the catalogue entry. Its setup step runs later, checks the option, and only then registers
// and loads the scene.
void AddUiDemoScene(engine::SceneCatalog& catalog) {
  engine::SceneEntry e;
  e.name = "ui-demo";
  e.help = "widgets, sounds and input: every widget kind, a sound per button, live axes";
  e.options = {{"ui-script", "NAME", "ui-demo: play a scripted tour (tour) or open the panel (panel)"}};
  e.setup = [](engine::App& app, std::string& error) {
    std::string script = app.Options().Get("ui-script");
    // An empty value is allowed and means no script. A wrong one stops before the world is
    // touched, with the reason in error.
    if (!script.empty() && script != "tour" && script != "panel") {
      error = "--ui-script takes tour or panel, not \"" + script + "\"";
      return false;
    }
    // The script is captured by value because the local string is gone once setup returns.
    app.GetWorld().AddScene("ui-demo", [script](engine::Scene& s) { BuildScene(s, script); });
    app.GetWorld().LoadScene("ui-demo");
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
