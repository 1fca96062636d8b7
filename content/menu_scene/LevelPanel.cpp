// The level selection panel: a sideways-scrolling row of level buttons, each
// with its number, name, a picture of the track, the lock mark, the marker on
// the furthest unlocked level and its stars; and the lock notice.
//
// A level button's children, in this order (the order LevelSelection reads):
// 0 the "Next race" marker, 1 the picture, 2 the lock mark, then the number,
// the name and the stars. The lock mark covers the whole button and is a
// button itself, so pressing a locked level still chooses it (and shows the
// notice) while the level's own button stays unusable.
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuStyle.h"
#include "content/menu_scene/ScrollPager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/BackNavigation.h"
#include "game/CarSelection.h"
#include "game/LevelSelection.h"
#include "game/MenuSound.h"
#include "game/ProgressKeys.h"
#include "engine/storage/SettingsStore.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

namespace {

constexpr float kButtonW = 420, kButtonH = 600, kGap = 40;

// The stars won on every level out of all there are, counted when the panel shows.
class StarTotal : public engine::Component {
 public:
  engine::Ref<Label> label;
  int levels = 0;
  void OnActivate() override {
    auto& store = progress::Store(GetWorld());
    int won = 0;
    for (int i = 0; i < levels; ++i) won += std::clamp(store.GetInt(progress::StarRecordKey(i)), 0, 3);
    if (auto* l = label.Get()) l->SetText(std::to_string(won) + " / " + std::to_string(levels * 3));
  }
};

// Focus starts on the furthest unlocked level.
class LevelFocus : public PanelFocus {
 public:
  engine::Ref<LevelSelection> levels;
  void OnActivate() override {
    if (auto* l = levels.Get(); l && !l->levelButtons.empty()) {
      size_t i = size_t(std::clamp(l->unlockLevelNum, 0, int(l->levelButtons.size()) - 1));
      if (auto* o = l->levelButtons[i].Get()) first = o->GetComponent<Widget>();
    }
    PanelFocus::OnActivate();
  }
};

}  // namespace

void BuildLevelPanel(MenuBuild& b) {
  Image& panel = MakeImage(*b.panels, "LevelSelectionPanel", {Anchor::Stretch, {}, {}}, engine::Color::Clear());
  panel.raycastTarget = false;
  panel.Object().AddComponent<PanelMarker>().layer = kPanelLayer;
  b.levelPanel = &panel.Object();
  Transform& root = panel.GetTransform();
  LevelSelection& levels = panel.Object().AddComponent<LevelSelection>();
  LevelSelection* ls = &levels;
  UiSystem* ui = b.scene->GetWorld().GetSystem<UiSystem>();

  MenuButton(root, "LevelsBack", {Anchor::TopLeft, {40, 40}, {240, 140}}, "Back", colors::kSlate,
             [ls] { ls->BackButton(); });
  Label& title = MakeLabel(root, "LevelsTitle", {Anchor::Top, {0, 50}, {760, 110}}, "Choose a track", 80, colors::kGold);
  title.style = FontStyle::Bold;
  title.shadow = true;

  int n = int(b.data.levels.size());
  Image& starPill = MakeImage(root, "StarTotal", {Anchor::TopRight, {-60, 55}, {360, 110}}, colors::kInk, 55);
  starPill.raycastTarget = false;
  Image& starIcon = MakeImage(starPill.GetTransform(), "StarTotal Icon", {Anchor::Left, {18, 0}, {80, 80}}, colors::kGold);
  starIcon.texture = b.icons.star;
  starIcon.raycastTarget = false;
  Label& starText = MakeLabel(starPill.GetTransform(), "StarTotal Text", {Anchor::Stretch, {44, 0}, {-140, 0}}, "", 50,
                              colors::kText, HAlign::Right);
  starText.style = FontStyle::Bold;
  auto& total = panel.Object().AddComponent<StarTotal>();
  total.label = &starText;
  total.levels = n;
  float contentW = n * (kButtonW + kGap) + kGap;
  ScrollView& scroll = MakeScrollView(root, "LevelScroll", {Anchor::Center, {0, 60}, {1760, kButtonH + 40}},
                                      {contentW, kButtonH + 40}, true, colors::kPanel);
  scroll.cornerRadius = 36;
  scroll.anchorMin = {0, 0.5f};
  scroll.anchorMax = {1, 0.5f};
  // Room at each end for the row's arrows.
  constexpr float kArrowW = 140, kArrowMargin = 30, kArrowGap = 20;
  scroll.size = {-2 * (kArrowMargin + kArrowW + kArrowGap), kButtonH + 40};
  levels.scroll = &scroll;
  Transform& content = scroll.content->GetTransform();

  for (int i = 0; i < n; ++i) {
    std::string id = "Level" + std::to_string(i);
    float x = kGap + i * (kButtonW + kGap);
    Button& button = MakeButton(content, id, {Anchor::TopLeft, {x, 20}, {kButtonW, kButtonH}}, "", colors::kInk,
                                [ls, i] { ls->LoadLevel(i); });
    button.cornerRadius = 30;
    button.interactable = false;  // locked until LevelSelection says otherwise
    Transform& t = button.GetTransform();

    // 0: the marker on the furthest unlocked level.
    Image& marker = MakeImage(t, id + "Marker", {Anchor::Top, {0, 16}, {300, 56}}, colors::kPlay, 28);
    marker.raycastTarget = false;
    Label& next = MakeLabel(marker.GetTransform(), id + "Marker Text", {Anchor::Stretch, {}, {}}, "NEXT RACE", 34,
                            colors::kText);
    next.style = FontStyle::Bold;
    marker.Object().SetActive(false);

    // 1: the picture of the track.
    Image& picture = MakeImage(t, id + "Picture", {Anchor::Top, {0, 86}, {kButtonW - 40, 240}}, colors::kSlate, 20);
    picture.raycastTarget = false;
    const auto& bmp = b.data.levels[size_t(i)].picture;
    if (ui && bmp.width > 0 && bmp.height > 0 && bmp.rgba.size() >= size_t(bmp.width) * bmp.height * 4) {
      picture.texture = ui->AddTexture(bmp.width, bmp.height, bmp.rgba.data());
      picture.color = engine::Color::White();
    }

    // 2: the lock mark, a button over the whole level that still chooses it.
    Button& lock = MakeButton(t, id + "Lock", {Anchor::Stretch, {}, {}}, "", engine::Color::Hex(0x05070d, 0.62f),
                              [ls, i] { ls->LoadLevel(i); });
    lock.cornerRadius = 30;
    Image& lockIcon = MakeImage(lock.GetTransform(), id + "Lock Icon", {Anchor::Top, {0, 140}, {120, 120}}, colors::kText);
    lockIcon.texture = b.icons.lock;
    lockIcon.raycastTarget = false;

    Image& badge = MakeImage(t, id + "Number", {Anchor::TopLeft, {14, 80}, {96, 96}}, colors::kGold, 48);
    badge.raycastTarget = false;
    Label& number = MakeLabel(badge.GetTransform(), id + "Number Text", {Anchor::Stretch, {}, {}}, std::to_string(i + 1),
                              52, colors::kInk);
    number.style = FontStyle::Bold;
    Label& name = MakeLabel(t, id + "Name", {Anchor::Top, {0, 340}, {kButtonW - 30, 80}}, b.data.levels[size_t(i)].name,
                            44, colors::kText);
    name.style = FontStyle::Bold;
    name.shadow = true;

    Image& starRow = MakeImage(t, id + "Stars", {Anchor::Top, {0, 440}, {330, 110}}, engine::Color::Clear());
    starRow.raycastTarget = false;
    Stars record;
    for (int s = 0; s < 3; ++s) {
      Place at{Anchor::Left, {s * 115.0f, 0}, {100, 100}};
      Image& empty = MakeImage(starRow.GetTransform(), id + "StarSlot" + std::to_string(s), at, colors::kSlate);
      empty.texture = b.icons.star;
      empty.raycastTarget = false;
    }
    for (int s = 0; s < 3; ++s) {
      Place at{Anchor::Left, {s * 115.0f, 0}, {100, 100}};
      Image& star = MakeImage(starRow.GetTransform(), id + "Star" + std::to_string(s), at, colors::kGold);
      star.texture = b.icons.star;
      star.raycastTarget = false;
      star.Object().SetActive(false);
      record.stars.push_back(&star.Object());
    }
    levels.levelButtons.push_back(&button.Object());
    levels.levelStars.push_back(std::move(record));
  }

  // The row's scroll signs: arrows that page it (shown while there is more that
  // way), a dot per track lit while it is in view; the shoulders page it too.
  auto& pager = panel.Object().AddComponent<ScrollPager>();
  ScrollPager* pg = &pager;
  pager.scroll = &scroll;
  pager.pitch = kButtonW + kGap;
  pager.dotOn = colors::kGold;
  pager.dotOff = engine::Color::Hex(0xf4f4f0, 0.35f);
  pager.back = &MakePageArrow(root, "LevelsScrollLeft", {Anchor::Left, {kArrowMargin, 60}, {kArrowW, 240}},
                              b.icons.arrowRight, colors::kSlate, /*flipped=*/true, [pg] { pg->Page(-1); })
                    .Object();
  pager.forward = &MakePageArrow(root, "LevelsScrollRight", {Anchor::Right, {-kArrowMargin, 60}, {kArrowW, 240}},
                                 b.icons.arrowRight, colors::kSlate, /*flipped=*/false, [pg] { pg->Page(1); })
                       .Object();
  const float dot = 26, dotGap = 18;
  Image& dots = MakeImage(root, "LevelDots", {Anchor::Center, {0, 60 + (kButtonH + 40) * 0.5f + 40}, {n * (dot + dotGap), dot}},
                          engine::Color::Clear());
  dots.raycastTarget = false;
  for (int i = 0; i < n; ++i) {
    Image& d = MakeImage(dots.GetTransform(), "LevelDot" + std::to_string(i),
                         {Anchor::Left, {dotGap * 0.5f + i * (dot + dotGap), 0}, {dot, dot}}, pager.dotOff, dot * 0.5f);
    d.raycastTarget = false;
    pager.dots.push_back(&d);
    if (auto* card = levels.levelButtons[size_t(i)].Get()) pager.cards.push_back(card->GetComponent<Widget>());
  }

  levels.PreviousPanel = b.garagePanel;
  levels.CurrentPenal = &panel.Object();
  levels.loadingbar = b.loadingBar;
  levels.loadingpanel = b.loadingPanel;
  auto& focus = panel.Object().AddComponent<LevelFocus>();
  focus.levels = &levels;
  b.back->Add(panel.Object(), [ls] { ls->BackButton(); });

  Dialog lock = MakeDialog(*b.dialogs, "LockLevelPanel", {1000, 520}, "Locked track",
                           "Finish the track before this one to open it.", kDialogLayer);
  engine::SceneObject* lockPanel = lock.panel;
  auto close = [lockPanel] {
    menu_sound::Click();
    lockPanel->SetActive(false);
  };
  Button& ok = MenuButton(*lock.box, "LockOK", {Anchor::Bottom, {0, -50}, {400, 150}}, "OK", colors::kPlay, close);
  lock.panel->AddComponent<PanelFocus>().first = &ok;
  levels.lockLevelPanel = lock.panel;
  b.back->Add(*lock.panel, close);

  auto& paging = panel.Object().AddComponent<ShoulderPaging>();
  paging.previous = [pg] { pg->Page(-1); };
  paging.next = [pg] { pg->Page(1); };
  paging.blockers.push_back(lock.panel);
  if (b.loadingPanel) paging.blockers.push_back(b.loadingPanel);

  // The garage's confirmation leads here.
  if (auto* garage = b.garagePanel ? b.garagePanel->GetComponent<CarSelection>() : nullptr) garage->NextPenal = &panel.Object();
}

}  // namespace content::menu
