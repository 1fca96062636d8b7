// The main menu panel and its exit dialog.
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuStyle.h"
#include "engine/core/SceneObject.h"
#include "game/BackNavigation.h"
#include "game/MainMenu.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

// Needs b.panels, b.dialogs, b.menu and b.back set, and b.links and b.icons loaded. It leaves the
// panel in b.mainPanel for the scene build, which hands it to MainMenu afterwards.
void BuildMainPanel(MenuBuild& b) {
  // The callbacks capture this pointer by value rather than b, because b is a local of the scene
  // build and is gone by the time a button is pressed.
  MainMenu* menu = b.menu;
  Image& panel = MakeImage(*b.panels, "MainMenuPanel", {Anchor::Stretch, {}, {}}, engine::Color::Clear());
  panel.raycastTarget = false;
  panel.Object().AddComponent<PanelMarker>().layer = kPanelLayer;
  Transform& root = panel.GetTransform();
  b.mainPanel = &panel.Object();
  // The stand is read here once, so it must have been built before this panel; without one the
  // panel simply shows alone.
  if (b.menuStand) panel.Object().AddComponent<ShowWithPanel>().target = b.menuStand;

  // A column down the left; the kart turns on its stand to the right.
  Image& column = MakeImage(root, "MainColumn", {Anchor::StretchLeft, {80, 0}, {680, 0}}, engine::Color::Clear());
  column.raycastTarget = false;
  Transform& col = column.GetTransform();

  Image& title = MakeImage(col, "MainTitle", {Anchor::Top, {0, 60}, {680, 200}}, engine::Color::Clear());
  title.raycastTarget = false;
  MenuLogo(title.GetTransform(), {Anchor::Top, {0, 0}, {680, 150}}, 120, b.icons);
  MakeLabel(title.GetTransform(), "MainTagline", {Anchor::Bottom, {0, 0}, {680, 50}}, "kart racing", 40, colors::kText,
            HAlign::Left)
      .shadow = true;

  Button& play = MenuButton(col, "Play", {Anchor::Top, {0, 290}, {680, 180}}, "PLAY", colors::kPlay,
                            [menu] { menu->Play(); }, 80);
  // The pairs sit at -175 and 175 with width 330, spanning -340..-10 and 10..340: the full 680 of
  // the column with 20 between. Rows keep a gap of 30, as in 500 + 140 + 30 = 670.
  MenuButton(col, "Settings", {Anchor::Top, {-175, 500}, {330, 140}}, "Settings", colors::kBlue,
             [menu] { menu->SettingsButton(); });
  // Local copies, so that each lambda owns its text after b is gone.
  std::string rate = b.links.rate, more = b.links.moreGames;
  MenuButton(col, "Rate", {Anchor::Top, {175, 500}, {330, 140}}, "Rate", colors::kTeal,
             [menu, rate] { menu->RateUs(rate); });
  MenuButton(col, "MoreGames", {Anchor::Top, {-175, 670}, {330, 140}}, "More games", colors::kSlate,
             [menu, more] { menu->MoreApps(more); }, 42);
  MenuButton(col, "Privacy", {Anchor::Top, {175, 670}, {330, 140}}, "Privacy", colors::kSlate,
             [menu] { menu->Privacy(); });
  MenuButton(col, "Exit", {Anchor::Top, {0, 840}, {680, 140}}, "Exit", colors::kRed, [menu] { menu->Exitbtn(); });

  menu->TotalEarning = &CoinCounter(root, "MainCoins", {Anchor::TopRight, {-60, 60}, {440, 110}});
  panel.Object().AddComponent<PanelFocus>().first = &play;
  // Back on the main panel does the same as the Exit button.
  b.back->Add(panel.Object(), [menu] { menu->Exitbtn(); });

  Dialog exit = MakeDialog(*b.dialogs, "ExitPanel", {1000, 520}, "Leave Skidpan?", "Your coins and tracks are saved.",
                           kDialogLayer);
  Button& stay = MenuButton(*exit.box, "ExitNo", {Anchor::Bottom, {-230, -50}, {400, 150}}, "Stay", colors::kTeal,
                            [menu] { menu->ExitDialogNoButton(); });
  MenuButton(*exit.box, "ExitYes", {Anchor::Bottom, {230, -50}, {400, 150}}, "Leave", colors::kRed,
             [menu] { menu->ExitDialogYesButton(); });
  // Focus starts on Stay, so a confirm press straight after the dialog opens does not leave the
  // game.
  exit.panel->AddComponent<PanelFocus>().first = &stay;
  menu->exitPenal = exit.panel;
  // Back inside the dialog answers no, the same path as Stay.
  b.back->Add(*exit.panel, [menu] { menu->ExitDialogNoButton(); });
}

}  // namespace content::menu
