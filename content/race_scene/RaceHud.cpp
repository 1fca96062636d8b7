/*
 * Builds the race's screens as three canvases (display, countdown, panels) and hands pointers to
 * their changing parts to the game manager, the lap counter, UIControl and the countdown. After
 * the build those owners change texts, meters and visibility through the pointers, while the small
 * components here handle what follows from being shown: the lap banner's timeout and the finishing
 * place. Input flows the other way: on-screen buttons and RaceKeys call the same GameManager
 * methods. Parts that appear only at times are switched off during the build, so nothing shows
 * before its owner turns it on.
 */
#include "content/race_scene/RaceHud.h"

#include <functional>

#include "content/menu_scene/Icons.h"
#include "content/menu_scene/MenuStyle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "game/GameManager.h"
#include "race/CarCpmanager.h"
#include "race/RaceStartingCountDown.h"
#include "race/UIControl.h"

namespace content {

namespace {
using engine::Color;
using engine::ui::Anchor;
using engine::ui::Label;
using engine::ui::MakeButton;
using engine::ui::MakeCanvas;
using engine::ui::MakeImage;
using engine::ui::MakeLabel;
using engine::ui::MakeSlider;

// The fill of the reserve meter. Panel buttons take colors::kBlue from the menus, a separate
// constant, so changing one leaves the other as it was.
const Color kBlue = Color::Hex(0x3e8ef7);
const Color kGold = Color::Hex(0xffd23f);

// Labels here go through this helper to get the shadow that keeps them readable. It returns the
// label itself, so callers can keep its address and change the text later.
Label& Text(engine::Transform& parent, const char* name, engine::ui::Place at, std::string text, float size,
            Color color = Color::White(), engine::ui::HAlign h = engine::ui::HAlign::Center) {
  Label& l = MakeLabel(parent, name, at, std::move(text), size, color, h);
  l.shadow = true;
  return l;
}

// Hides its object a while after it is shown (the "LAP n" banner).
class HideAfter : public engine::Component {
 public:
  float seconds = 1.6f;
  // Each activation drops a hide still waiting from an earlier one, so the banner gets its full
  // time. Shown at 0 s and activated again at 1 s, it goes at 2.6 s, not at 1.6 s.
  void OnActivate() override {
    StopAllRoutines();
    StartRoutine(Hide());
  }
  engine::Routine Hide() {
    co_await engine::WaitSeconds(seconds);
    // Switches off the object this component sits on, so it belongs on the banner box: the text is
    // a child and goes with it.
    Object().SetActive(false);
  }
};

// Keys and gamepad for the race's screens: P, Escape or Start pause and resume;
// on the result panel Enter goes on (Next, or Restart on the last level), R restarts.
class RaceKeys : public engine::Component {
 public:
  engine::Ref<GameManager> gm;
  // The Next button's object. Its own active flag is how Enter learns whether there is a level to
  // go on to; a null reference counts as no next level.
  engine::Ref<engine::SceneObject> next;
  void OnFrame() override {
    GameManager* g = gm.Get();
    auto* input = GetWorld().GetSystem<engine::InputSystem>();
    // Once the manager is leaving the race, no key acts, so a second press cannot ask for another
    // scene change.
    if (!g || !input || g->Leaving()) return;
    const bool pause = input->GetKeyDown('p') || input->GetKeyDown(engine::key::Escape) ||
                       input->GamepadButtonDown(engine::GamepadButton::Start);
    // The result panel is handled first and always returns, so the pause keys do nothing while it
    // is up and pause cannot open over the result.
    if (g->LevelCompleteShown()) {
      if (input->GetKeyDown(engine::key::Return) || input->GamepadButtonDown(engine::GamepadButton::A)) {
        if (next && next->ActiveSelf())
          g->NextButton();
        else
          g->Restart();
      } else if (input->GetKeyDown('r')) {
        g->Restart();
      }
      return;
    }
    if (pause) {
      if (g->Paused())
        g->Resume();
      else
        g->pauseBtn();
    }
  }
};

// The last two digits are tested before the last one, because 11 to 13 take "th": 2 gives "2nd"
// and 22 gives "22nd", but 112 has 12 as its last two digits and gives "112th". Callers pass a
// place above zero.
std::string OrdinalPlace(int n) {
  const int tens = n % 100, ones = n % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// On the result panel: the place the player's kart finished in ("2nd place"), read
// when the panel shows, so a race without stars still says how it went.
class FinishPlaceText : public engine::Component {
 public:
  engine::Ref<CarCpmanager> laps;
  engine::Ref<Label> text;
  void OnActivate() override {
    CarCpmanager* c = laps.Get();
    Label* t = text.Get();
    if (!c || !t) return;
    // The recorded standing wins once the kart has finished, since carPosition is the live value.
    // With a standing of 2 and a live position of 3 the text is "2nd place". Without a standing
    // the live position is used, and if that is not above zero either the line stays empty.
    const int place = c->Finished() && c->FinishStanding() > 0 ? c->FinishStanding() : c->carPosition;
    t->SetText(place > 0 ? OrdinalPlace(place) + " place" : "");
  }
};

// A race panel in the menus' look: the picture dimmed as behind the menus'
// dialogs, a solid rounded box (readable over any track) and a bold gold title.
engine::SceneObject& Panel(engine::Transform& canvas, const char* name, const char* title, engine::Vector2 size) {
  namespace colors = content::menu::colors;
  // The dimmer covers the whole canvas and the box is its child. The dimmer's object is what gets
  // returned, so one SetActive shows or hides the entire panel.
  auto& dim = MakeImage(canvas, name, {Anchor::Stretch, {0, 0}, {0, 0}}, colors::kDim);
  auto& box = MakeImage(dim.GetTransform(), "Box", {Anchor::Center, {0, 0}, size}, colors::kInk, 36);
  Label& t = Text(box.GetTransform(), "Title", {Anchor::Top, {0, 36}, {size.x - 80, 90}}, title, 72, colors::kGold);
  t.style = engine::ui::FontStyle::Bold;
  dim.Object().SetActive(false);
  return dim.Object();
}

// A panel's button as the menus draw one: rounded, a bold shadowed label, a thumb's size.
engine::ui::Button& PanelButton(engine::Transform& box, const char* name, engine::ui::Place at, const char* text,
                                Color color, std::function<void()> onClick) {
  return content::menu::MenuButton(box, name, at, text, color, std::move(onClick), 50);
}

// Works only on what Panel() returns: the result of Find is dereferenced unchecked, so the name
// "Box" must stay the same in both places.
engine::Transform& BoxOf(engine::SceneObject& panel) { return *panel.GetTransform().Find("Box"); }
}  // namespace

RaceHud BuildRaceHud(engine::Scene& scene, GameManager& gm, CarCpmanager& playerLaps) {
  RaceHud out;
  // The button callbacks copy this pointer and run long after this function returns, so the
  // manager must live as long as the canvases.
  GameManager* g = &gm;

  // ---- race display (switched on after the start hold) ----
  engine::ui::Canvas& hud = MakeCanvas(scene, "RaceCanvas", 5);
  engine::Transform& h = hud.GetTransform();
  // The left column is stacked by hand: this box spans 32 to 232 from the top, the item box 248 to
  // 368 and the meters 384 to 516, with 16 between them. Changing one height means moving those
  // below.
  auto& posBox = MakeImage(h, "PositionBox", {Anchor::TopLeft, {32, 32}, {300, 200}}, Color::Hex(0x101820, 0.55f), 22);
  playerLaps.posText = &Text(posBox.GetTransform(), "Position", {Anchor::TopLeft, {18, 4}, {140, 140}}, "1", 128, kGold);
  // The field size is fixed text and no pointer to it is kept, so a race with another number of
  // karts needs a change here.
  Text(posBox.GetTransform(), "OfKarts", {Anchor::TopLeft, {150, 52}, {140, 80}}, "/4", 64, Color::White(),
       engine::ui::HAlign::Left);
  Text(posBox.GetTransform(), "LapLabel", {Anchor::BottomLeft, {22, -12}, {120, 50}}, "LAP", 40, Color::Hex(0xc9ccd2),
       engine::ui::HAlign::Left);
  playerLaps.LapText = &Text(posBox.GetTransform(), "Laps", {Anchor::BottomLeft, {120, -12}, {160, 50}}, "1/3", 44,
                             Color::White(), engine::ui::HAlign::Left);

  // Meters in the left column under the held item: the bottom centre is where the
  // chase camera shows the player's kart, and the touch steering strip starts lower.
  auto& meters = MakeImage(h, "Meters", {Anchor::TopLeft, {32, 384}, {300, 132}}, Color::Hex(0x101820, 0.55f), 18);
  engine::Transform& m = meters.GetTransform();
  Text(m, "BoostLabel", {Anchor::TopLeft, {14, 6}, {110, 36}}, "BOOST", 26, Color::White(), engine::ui::HAlign::Left);
  auto& boost = MakeSlider(m, "BoostMeter", {Anchor::TopLeft, {126, 14}, {158, 22}}, 0, 1, 0,
                           Color::Hex(0x000000, 0.5f), Color::Hex(0xff0000), false);
  Text(m, "ReserveLabel", {Anchor::TopLeft, {14, 46}, {110, 36}}, "TURBO", 26, Color::White(), engine::ui::HAlign::Left);
  auto& reserve = MakeSlider(m, "ReserveMeter", {Anchor::TopLeft, {126, 54}, {158, 22}}, 0, 1, 0,
                             Color::Hex(0x000000, 0.5f), kBlue, false);
  Text(m, "AirLabel", {Anchor::TopLeft, {14, 86}, {110, 36}}, "AIR", 26, Color::White(), engine::ui::HAlign::Left);
  auto& air = MakeSlider(m, "AirMeter", {Anchor::TopLeft, {126, 94}, {158, 22}}, 0, 1, 0, Color::Hex(0x000000, 0.5f),
                         Color::Hex(0xf5a524), false);

  // The held item under the position box, on the left edge above the steering strip.
  auto& itemBox = MakeImage(h, "ItemBox", {Anchor::TopLeft, {32, 248}, {300, 120}}, Color::Hex(0x101820, 0.55f), 18);
  engine::Transform& ib = itemBox.GetTransform();
  // All four icons share one spot in the item box and start hidden, so only one should be on at a
  // time. The radius of 46 is half of 92, which makes each a circle.
  auto icon = [&](const char* name, Color c, const char* letter) {
    auto& i = MakeImage(ib, name, {Anchor::Left, {14, 0}, {92, 92}}, c, 46);
    Text(i.GetTransform(), "Letter", {Anchor::Center, {0, 0}, {92, 92}}, letter, 56);
    i.Object().SetActive(false);
    return &i.Object();
  };
  auto& ui = hud.Object().AddComponent<Skidpan::UIControl>();
  ui.Rocket = icon("Rocket", Color::Hex(0xe5484d), "R");
  ui.Bomb = icon("Bomb", Color::Hex(0x2b2d33), "B");
  // The letters do not follow the field names: Boost shows T and Bounce shows O, which leaves B to
  // the bomb alone.
  ui.Boost = icon("Turbo", Color::Hex(0x3e8ef7), "T");
  ui.Bounce = icon("Bounce", Color::Hex(0x2fbf71), "O");
  ui.itemText = &Text(ib, "ItemName", {Anchor::TopLeft, {120, 14}, {170, 50}}, "No Item", 36, Color::White(),
                      engine::ui::HAlign::Left);
  ui.ammoText = &Text(ib, "Ammo", {Anchor::TopLeft, {120, 62}, {170, 50}}, "", 40, kGold, engine::ui::HAlign::Left);
  ui.boostMeter = &boost;
  ui.boostMeterFill = boost.fill;
  ui.boostReserveMeter = &reserve;
  ui.airTimeMeter = &air;
  out.ui = &ui;

  // Pause button left of the minimap (which holds the top right corner).
  content::menu::MenuButton(h, "Pause", {Anchor::TopRight, {-356, 32}, {120, 120}}, "II", Color::Hex(0x101820, 0.7f),
                            [g] { g->pauseBtn(); }, 56);

  // Lap banner and the wrong-way message above the middle, under the banner ad.
  auto& lapBanner = MakeImage(h, "LapCompleted", {Anchor::Center, {0, -230}, {520, 130}}, Color::Hex(0x101820, 0.7f), 24);
  gm.LapCompletedText = &Text(lapBanner.GetTransform(), "Text", {Anchor::Center, {0, 0}, {500, 120}}, "LAP 1", 92, kGold);
  lapBanner.Object().AddComponent<HideAfter>();
  lapBanner.Object().SetActive(false);
  gm.Lapcompleted = &lapBanner.Object();
  auto& wrong = MakeImage(h, "WrongWay", {Anchor::Center, {0, -80}, {760, 130}}, Color::Hex(0xe5484d, 0.85f), 24);
  Text(wrong.GetTransform(), "Text", {Anchor::Center, {0, 0}, {740, 120}}, "WRONG WAY", 96);
  wrong.Object().SetActive(false);
  // Points at the whole red box, not at the label inside, so switching it takes the text along.
  out.wrongText = &wrong.Object();
  // Switches off the canvas with everything on it, UIControl included. The caller turns it on
  // through out.canvas; the icons, banner and warning keep their own off state then.
  hud.Object().SetActive(false);
  out.canvas = &hud.Object();

  // ---- countdown ----
  engine::ui::Canvas& count = MakeCanvas(scene, "CountdownCanvas", 6);
  auto& countText = Text(count.GetTransform(), "Count", {Anchor::Center, {0, -60}, {600, 300}}, "3", 260, kGold);
  auto& cd = count.Object().AddComponent<RaceStartingCountDown>();
  cd.countdownText = &countText;
  // The label's object is handed over separately from the label, so the number can be hidden while
  // the canvas that carries the countdown component stays active.
  cd.Text = &countText.Object();

  // ---- panels ----
  engine::ui::Canvas& panels = MakeCanvas(scene, "PanelCanvas", 10);
  engine::Transform& p = panels.GetTransform();

  namespace colors = content::menu::colors;
  const engine::Vector2 tall{480, 140};  // a column button: at least a thumb high on a phone
  engine::SceneObject& pause = Panel(p, "PausePanel", "Paused", {820, 680});
  engine::Transform& pb = BoxOf(pause);
  // Buttons 140 high placed every 160 leave gaps of 20. The last one ends at 620 in a box of 680,
  // so a fourth would need a taller box.
  PanelButton(pb, "Resume", {Anchor::Top, {0, 160}, tall}, "Resume", colors::kPlay, [g] { g->Resume(); });
  PanelButton(pb, "Restart", {Anchor::Top, {0, 320}, tall}, "Restart", colors::kBlue, [g] { g->Restart(); });
  PanelButton(pb, "Home", {Anchor::Top, {0, 480}, tall}, "Home", colors::kSlate, [g] { g->HomeButton(); });
  gm.pausePnl = &pause;

  engine::SceneObject& done = Panel(p, "LevelCompletedPanel", "Race complete", {1000, 720});
  engine::Transform& db = BoxOf(done);
  // The stars in the menus' five-pointed shape (round tokens where no widget system draws).
  const engine::ui::TextureId starShape =
      content::menu::MakeIcons(scene.GetWorld().GetSystem<engine::ui::UiSystem>()).star;
  for (int i = 0; i < 3; ++i) {
    // The slate slot stays visible and the gold star lies over it as a hidden child, so a star not
    // won still shows as an empty place. The centres are at -170, 0 and 170. Without a star
    // texture the radius of 70, half of 140, makes both round.
    auto& slot = MakeImage(db, "StarSlot", {Anchor::Top, {float(i - 1) * 170.0f, 150}, {140, 140}}, colors::kSlate,
                           starShape ? 0 : 70);
    slot.texture = starShape;
    auto& star = MakeImage(slot.GetTransform(), "Star", {Anchor::Center, {0, 0}, {140, 140}}, kGold, starShape ? 0 : 70);
    star.texture = starShape;
    if (!starShape)
      Text(star.GetTransform(), "Label", {Anchor::Center, {0, 0}, {140, 140}}, std::to_string(i + 1), 64,
           Color::Hex(0x7a5a00));
    star.Object().SetActive(false);
    // Appended from left to right, so index 0 is the leftmost star. The list is not cleared here,
    // so building twice for one manager would leave six entries.
    gm.stars.push_back(&star.Object());
  }
  Text(db, "ScoreLabel", {Anchor::Top, {-90, 320}, {300, 70}}, "COINS", 48, colors::kMuted);
  gm.LevelCompletedscore = &Text(db, "Score", {Anchor::Top, {110, 316}, {240, 80}}, "0", 64, kGold);
  gm.LevelCompletedscore->style = engine::ui::FontStyle::Bold;
  const engine::Vector2 wide{290, 140};
  // Three buttons 290 wide with centres 310 apart leave gaps of 20. The outer edges reach 455 from
  // the middle, inside the box's half width of 500.
  PanelButton(db, "Restart", {Anchor::Bottom, {-310, -44}, wide}, "Restart", colors::kBlue, [g] { g->Restart(); });
  PanelButton(db, "Home", {Anchor::Bottom, {0, -44}, wide}, "Home", colors::kSlate, [g] { g->HomeButton(); });
  auto& next = PanelButton(db, "Next", {Anchor::Bottom, {310, -44}, wide}, "Next", colors::kPlay, [g] { g->NextButton(); });
  gm.nextButton = &next.Object();
  gm.lvlCompleted = &done;
  auto& placeText = Text(db, "Place", {Anchor::Top, {0, 404}, {600, 80}}, "", 56, colors::kText);
  placeText.style = engine::ui::FontStyle::Bold;
  // Added after Panel() has switched the object off, so the place is read when the result is
  // shown, not during the build.
  auto& finishPlace = done.AddComponent<FinishPlaceText>();
  finishPlace.laps = &playerLaps;
  finishPlace.text = &placeText;

  engine::SceneObject& failed = Panel(p, "LevelFailedPanel", "Race over", {820, 520});
  engine::Transform& fb = BoxOf(failed);
  PanelButton(fb, "Restart", {Anchor::Top, {0, 160}, tall}, "Restart", colors::kBlue, [g] { g->Restart(); });
  PanelButton(fb, "Home", {Anchor::Top, {0, 320}, tall}, "Home", colors::kSlate, [g] { g->HomeButton(); });
  gm.lvlFailed = &failed;

  // Built without Panel(), as a plain full-screen picture with no "Box" child, so BoxOf() must not
  // be used on it.
  auto& loading = MakeImage(p, "LoadingPanel", {Anchor::Stretch, {0, 0}, {0, 0}}, Color::Hex(0x0b1016));
  Text(loading.GetTransform(), "Title", {Anchor::Center, {0, -80}, {800, 100}}, "Loading", 72);
  // This bar runs to 112, not to 1 like the race meters: a value of 56 fills half of it.
  gm.loadingBar = &MakeSlider(loading.GetTransform(), "LoadingBar", {Anchor::Center, {0, 40}, {900, 36}}, 0, 112, 0,
                              Color::Hex(0xffffff, 0.15f), kGold, false);
  loading.Object().SetActive(false);
  gm.LoadingPnl = &loading.Object();

  // Sits on the panel canvas, which stays active, and not on a single panel, so the pause keys
  // also work while every panel is closed.
  auto& keys = panels.Object().AddComponent<RaceKeys>();
  keys.gm = g;
  // Must come after the result panel is built, which is where nextButton gets set. Enter then
  // follows the same object whose visibility decides whether the player can press Next.
  keys.next = gm.nextButton;
  return out;
}

}  // namespace content
