// The garage panel: thumbnails of every car, the current car on its turntable
// (the showroom), its name, stat bars, price and lock, Buy or Choose, free
// coins for a video, and the garage's notices.
#include "content/kart_model/KartPicture.h"
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuStyle.h"
#include "engine/ads/AdService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/BackNavigation.h"
#include "game/CarSelection.h"
#include "game/MenuSound.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

namespace {

// Shows the current car's name and blurb, and the buy offer's price.
class GarageTexts : public engine::Component {
 public:
  // Parallel lists, one entry per car in the same order. Only the length of names is checked
  // before all three are indexed, so they must be filled together.
  std::vector<std::string> names, blurbs;
  std::vector<int> prices;
  engine::Ref<Label> name, blurb, offer;
  void OnFrame() override {
    // A negative index turns into a huge value here, so the one test below rejects it as well as
    // an index past the end.
    size_t i = size_t(CarSelection::CarIndex);
    if (i >= names.size()) return;
    if (auto* l = name.Get()) l->SetText(names[i]);
    if (auto* l = blurb.Get()) l->SetText(blurbs[i]);
    if (auto* l = offer.Get()) l->SetText("Buy " + names[i] + " for " + std::to_string(prices[i]) + " coins?");
  }
};

// Puts its label's text back each time its dialog opens.
class ResetText : public engine::Component {
 public:
  engine::Ref<Label> label;
  std::string text;
  // Remembers the wording the dialog was built with. This has to happen before anything else
  // writes to the label, or the later message would be what gets restored.
  void OnCreate() override {
    if (auto* l = label.Get()) text = l->text;
  }
  void OnActivate() override {
    if (auto* l = label.Get()) l->SetText(text);
  }
};

// One row of the stat panel: a caption on the left and, 20 units lower, a bar running from 0 to 1
// that starts empty.
Slider& StatRow(Transform& parent, const std::string& name, float y, const std::string& text, engine::Color fill) {
  MakeLabel(parent, name + "Label", {Anchor::TopLeft, {30, y}, {190, 70}}, text, 40, colors::kText, HAlign::Left);
  return MakeSlider(parent, name, {Anchor::TopLeft, {220, y + 20}, {250, 30}}, 0, 1, 0, colors::kSlate, fill, false);
}

}  // namespace

// Creates the garage's widgets and a CarSelection on the same panel, then wires them both ways:
// the component gets pointers to the objects it works with, and the buttons call its methods.
// b.panels, b.dialogs, b.back and b.scene must be set beforehand; the showroom and loading panel
// may be null. The new panel is handed back through b.garagePanel.
void BuildGaragePanel(MenuBuild& b) {
  Image& panel = MakeImage(*b.panels, "GaragePanel", {Anchor::Stretch, {}, {}}, engine::Color::Clear());
  panel.raycastTarget = false;
  panel.Object().AddComponent<PanelMarker>().layer = kPanelLayer;
  b.garagePanel = &panel.Object();
  Transform& root = panel.GetTransform();
  CarSelection& garage = panel.Object().AddComponent<CarSelection>();
  // The callbacks copy this pointer. They outlive this function, so they must not capture its
  // locals by reference; the component sits on the same panel as the buttons.
  CarSelection* g = &garage;
  if (b.showroom) panel.Object().AddComponent<ShowWithPanel>().target = b.showroom;
  const auto& cars = b.data.cars;
  UiSystem* ui = b.scene->GetWorld().GetSystem<UiSystem>();
  int n = int(cars.size());

  MenuButton(root, "GarageBack", {Anchor::TopLeft, {40, 40}, {240, 140}}, "Back", colors::kSlate, [g] { g->Back(); });
  Label& title = MakeLabel(root, "GarageTitle", {Anchor::Top, {0, 50}, {560, 110}}, "Garage", 80, colors::kGold);
  title.style = FontStyle::Bold;
  title.shadow = true;
  garage.TotalEarning = &CoinCounter(root, "GarageCoins", {Anchor::TopRight, {-230, 55}, {440, 110}});
  MenuButton(root, "FreeCoins", {Anchor::TopRight, {-40, 40}, {170, 140}}, "+100", colors::kTeal,
             [g] { g->OpenFreeCashPanel(); }, 42);

  // Thumbnails: a frame shows behind the current car's; a lock on each locked one.
  float thumb = 150, gap = 24;
  // Each car takes 174 units plus one closing gap: five cars need 894 and fit, eight need 1416, so
  // the strip stops at 1400 and scrolls.
  float stripWidth = std::min(1400.0f, n * (thumb + gap) + gap);
  ScrollView& strip = MakeScrollView(root, "CarStrip", {Anchor::Top, {0, 200}, {stripWidth, thumb + 24}},
                                     {n * (thumb + gap) + gap, thumb + 24}, true);
  float startX = (stripWidth - (n * (thumb + gap) - gap)) * 0.5f;
  // Centring only works while everything fits. With ten cars startX would come out at -158 and
  // push the first tiles off the left end, so an overfull strip begins one gap in.
  if (n * (thumb + gap) + gap > stripWidth) startX = gap;
  for (int i = 0; i < n; ++i) {
    Transform& content = strip.content->GetTransform();
    float x = startX + i * (thumb + gap);
    // Sticks out 10 units on each side of the 150-unit tile. With gaps of 24, neighbouring frames
    // stay 4 units apart.
    Image& frame = MakeImage(content, "CarFrame" + std::to_string(i), {Anchor::TopLeft, {x - 10, 2}, {thumb + 20, thumb + 20}},
                             colors::kGold, 34);
    frame.raycastTarget = false;
    // A picture of the car's own model on a quiet tile, its number in the corner.
    Button& t = MakeButton(content, "Car" + std::to_string(i), {Anchor::TopLeft, {x, 12}, {thumb, thumb}}, "",
                           colors::kSlate, [g, i] { g->CarImgButton(i); });
    t.cornerRadius = 28;
    // Starts as a plain patch in the car's body colour, which is what remains when the world has
    // no UiSystem to hold a texture.
    Image& picture = MakeImage(t.GetTransform(), "Car" + std::to_string(i) + " Picture",
                               {Anchor::Center, {0, 4}, {thumb - 8, thumb - 8}}, cars[size_t(i)].body, 20);
    picture.raycastTarget = false;
    if (ui) {
      // Without visuals a 24-pixel picture is enough: the same path runs, with far fewer pixels to
      // draw.
      const engine::Bitmap bmp = DrawKartPicture(cars[size_t(i)].model, b.config.visuals ? 144 : 24);
      picture.texture = ui->AddTexture(bmp.width, bmp.height, bmp.rgba.data());
      // White replaces the body colour so that the picture isn't tinted by it.
      picture.color = engine::Color::White();
      picture.cornerRadius = 0;
    }
    Label& num = MakeLabel(t.GetTransform(), "Car" + std::to_string(i) + " Number", {Anchor::TopLeft, {10, 4}, {44, 44}},
                           std::to_string(i + 1), 34, colors::kText);
    num.style = FontStyle::Bold;
    num.shadow = true;
    // Locked: the car dimmed but still clear, a padlock in the corner.
    Image& lock = MakeImage(t.GetTransform(), "CarLock" + std::to_string(i), {Anchor::Stretch, {}, {}},
                            engine::Color::Hex(0x05070d, 0.45f), 28);
    // The lock covers the whole tile. It lets taps through to the button below, so a locked car
    // can still be picked and looked at.
    lock.raycastTarget = false;
    Image& lockIcon = MakeImage(lock.GetTransform(), "CarLock" + std::to_string(i) + " Icon",
                                {Anchor::BottomRight, {-8, -8}, {56, 56}}, colors::kText);
    lockIcon.texture = b.icons.lock;
    lockIcon.raycastTarget = false;
    // All three lists grow once per pass, so index i means the same car in each of them and in the
    // tile's callback.
    garage.Carimages.push_back(&frame.Object());
    garage.LockedImg.push_back(&lock.Object());
    garage.prices.push_back(cars[size_t(i)].price);
  }

  // Left empty here, as is the blurb: GarageTexts at the end of this function writes both on every
  // frame.
  Label& name = MakeLabel(root, "CarName", {Anchor::Top, {0, 390}, {1000, 90}}, "", 72, colors::kText);
  name.style = FontStyle::Bold;
  name.shadow = true;
  // Full-strength text: it sits over the bright sky and trees behind the showroom.
  Label& blurb = MakeLabel(root, "CarBlurb", {Anchor::Top, {0, 488}, {1100, 50}}, "", 36, colors::kText);
  blurb.shadow = true;

  // The cars' turntable fills the middle from the blurb down to the banner band:
  // the arrows sit beside it, the stats to its left, the price and Buy to its right.
  garage.leftArrow = &IconButton(root, "LeftArrow", {Anchor::Left, {60, -40}, {160, 220}}, b.icons.arrowRight,
                                 colors::kSlate, [g] { g->LeftButtonFun(); }, /*flipped=*/true).Object();
  garage.rightArrow = &IconButton(root, "RightArrow", {Anchor::Right, {-60, -40}, {160, 220}}, b.icons.arrowRight,
                                  colors::kSlate, [g] { g->RightButtonFun(); }).Object();
  Image& lockedImage = MakeImage(root, "CarLocked", {Anchor::Center, {0, 120}, {150, 150}}, colors::kText);
  lockedImage.texture = b.icons.lock;
  lockedImage.raycastTarget = false;
  garage.lockedImage = &lockedImage.Object();

  Image& stats = MakeImage(root, "CarStats", {Anchor::BottomLeft, {40, -kBannerBand}, {500, 300}}, colors::kPanel, 30);
  stats.raycastTarget = false;
  // The rows are 90 units apart, and the last caption ends at 275 in the 300-unit panel.
  garage.power_bar = &StatRow(stats.GetTransform(), "PowerBar", 25, "Power", colors::kRed);
  garage.speed_bar = &StatRow(stats.GetTransform(), "SpeedBar", 115, "Speed", colors::kPlay);
  garage.handling_bar = &StatRow(stats.GetTransform(), "HandlingBar", 205, "Handling", colors::kTeal);

  // Sits 180 above the Buy button's base; that button is 160 high, so 20 units stay free between
  // them.
  Label& priceText = CoinCounter(root, "PriceTag", {Anchor::BottomRight, {-80, -kBannerBand - 180}, {420, 120}});
  // CoinCounter returns the label inside the counter, so its parent is the whole tag. The garage
  // gets the tag, the label's object and the label itself separately; this relies on the label
  // being a direct child of the tag.
  garage.pricetag = &priceText.GetTransform().Parent()->Object();
  garage.price = &priceText.Object();
  garage.Cashtext = &priceText;

  // Buy asks first: for a locked car, confirming opens the buy offer, whose Yes buys.
  Button& buy = MenuButton(root, "Buy", {Anchor::BottomRight, {-60, -kBannerBand}, {460, 160}}, "Buy", colors::kPlay,
                           [g] { g->Next(); }, 60);
  // Takes exactly the same place as Buy and calls the same Next, so the two are meant to be shown
  // one at a time, and Next has to work out from the garage's own state whether to buy or to
  // choose.
  Button& choose = MenuButton(root, "Confirm", {Anchor::BottomRight, {-60, -kBannerBand}, {460, 160}}, "Choose", colors::kPlay,
                              [g] { g->Next(); }, 60);
  garage.buyButton = &buy.Object();
  garage.nextButton = &choose.Object();
  panel.Object().AddComponent<PanelFocus>().first = &choose;

  // The cars on the turntable: Cars[i] with its CarInfo (made by the showroom).
  if (b.showroom)
    for (int i = 0; i < n; ++i)
      if (auto* car = b.showroom->GetTransform().Find("CarDisplay" + std::to_string(i)))
        garage.Cars.push_back(&car->Object());

  // These pointers are copied now. A main or loading panel put into b after this call would not
  // reach the garage.
  garage.CurrentPenal = &panel.Object();
  garage.Priviouspanel = b.mainPanel;
  garage.loadingPanel = b.loadingPanel;
  garage.loadingBar = b.loadingBar;
  // The back action runs the same method as the on-screen button, so both ways out behave alike.
  // Each dialog below follows this pattern: its back action matches its closing button.
  b.back->Add(panel.Object(), [g] { g->Back(); });

  // Notices, over the garage.
  Dialog cash = MakeDialog(*b.dialogs, "InsufficientCashPanel", {1000, 520}, "Not enough coins",
                           "Win races, or watch a video for free coins.", kDialogLayer);
  Button& cashOk = MenuButton(*cash.box, "CashOK", {Anchor::Bottom, {0, -50}, {400, 150}}, "OK", colors::kPlay,
                              [g] { g->OK(); });
  cash.panel->AddComponent<PanelFocus>().first = &cashOk;
  garage.InsufficientCashPanel = cash.panel;
  b.back->Add(*cash.panel, [g] { g->OK(); });

  Dialog free = MakeDialog(*b.dialogs, "FreeCashPanel", {1000, 520}, "Free coins",
                           "Watch a short video for 100 coins.", kDialogLayer);
  // No video ready: say so instead of doing nothing.
  Label* freeText = free.text;
  Button& watch = MenuButton(*free.box, "WatchVideo", {Anchor::Bottom, {-230, -50}, {400, 150}}, "Watch",
                             colors::kTeal, [g, freeText] {
                               // The request comes first and the check after it: with no ad
                               // service, or no full-screen ad showing after the call, the dialog
                               // explains itself. ResetText puts the first wording back at the
                               // next opening.
                               g->RewardedAdVideo();
                               auto* ads = g->GetWorld().Service<engine::ads::AdService>();
                               if (!ads || !ads->FullScreenAdShowing())
                                 freeText->SetText("No video is ready yet. Try again in a moment.");
                             });
  free.panel->AddComponent<ResetText>().label = freeText;
  MenuButton(*free.box, "FreeCoinsClose", {Anchor::Bottom, {230, -50}, {400, 150}}, "Close", colors::kSlate,
             [g] { g->Showadd(); });
  free.panel->AddComponent<PanelFocus>().first = &watch;
  garage.FreeCashPanel = free.panel;
  b.back->Add(*free.panel, [g] { g->Showadd(); });

  Dialog bought = MakeDialog(*b.dialogs, "PurchaseSuccesfulPanel", {1000, 520}, "Car bought!",
                             "It is yours: choose it to race.", kDialogLayer);
  // The closing callback copies this pointer because the Dialog value is a local that ends with
  // this function.
  engine::SceneObject* boughtPanel = bought.panel;
  // Shared by OK and the back action. It closes the dialog without going through CarSelection, so
  // it plays the click itself.
  auto closeBought = [boughtPanel] {
    menu_sound::Click();
    boughtPanel->SetActive(false);
  };
  Button& boughtOk = MenuButton(*bought.box, "PurchaseOK", {Anchor::Bottom, {0, -50}, {400, 150}}, "OK",
                                colors::kPlay, closeBought);
  bought.panel->AddComponent<PanelFocus>().first = &boughtOk;
  garage.PurchaseSuccesfulpanel = bought.panel;
  b.back->Add(*bought.panel, closeBought);

  // The message is blank because it depends on the current car; GarageTexts fills it in with that
  // car's name and price.
  Dialog offer = MakeDialog(*b.dialogs, "UnlockPanel", {1000, 520}, "Locked car", "", kDialogLayer);
  Button& yes = MenuButton(*offer.box, "UnlockYes", {Anchor::Bottom, {-230, -50}, {400, 150}}, "Buy", colors::kPlay,
                           [g] { g->UnlockPanelYesButton(); });
  MenuButton(*offer.box, "UnlockNo", {Anchor::Bottom, {230, -50}, {400, 150}}, "Not now", colors::kSlate,
             [g] { g->NO(); });
  offer.panel->AddComponent<PanelFocus>().first = &yes;
  garage.UnlockPanel = offer.panel;
  b.back->Add(*offer.panel, [g] { g->NO(); });

  // Shoulders page the cars, as the arrows do (not past either end, like them).
  auto& paging = panel.Object().AddComponent<ShoulderPaging>();
  // The end check is made here, before the arrow's method is called. With five cars, next stops at
  // index 4 and previous at 0.
  paging.previous = [g] {
    if (CarSelection::CarIndex > 0) g->LeftButtonFun();
  };
  paging.next = [g] {
    if (CarSelection::CarIndex < g->CarCount() - 1) g->RightButtonFun();
  };
  // While one of these is open it covers the cars, so the pager is given them all as blockers. A
  // new garage dialog needs adding to this list too.
  for (auto* d : {cash.panel, free.panel, bought.panel, offer.panel}) paging.blockers.push_back(d);
  if (b.loadingPanel) paging.blockers.push_back(b.loadingPanel);

  auto& texts = panel.Object().AddComponent<GarageTexts>();
  // Copies in the same order as the tiles, so CarIndex fits both. The price now exists twice, here
  // for the offer's wording and in garage.prices, so a change made while running has to reach
  // both.
  for (auto& c : cars) {
    texts.names.push_back(c.name);
    texts.blurbs.push_back(c.blurb);
    texts.prices.push_back(c.price);
  }
  texts.name = &name;
  texts.blurb = &blurb;
  texts.offer = offer.text;
}

}  // namespace content::menu
