/*
 * Builds the menus' shared widgets by layering a few engine primitives: a button or image as the
 * base, then labels and icons as its children. Each helper takes a Place and derives child sizes
 * from it or from a text size, so a caller scales a whole widget with one value. References and
 * pointers returned here point into the scene, and callers go on adjusting them, as the settings
 * panel does with its dialog's box.
 */
#include "content/menu_scene/MenuStyle.h"

#include "content/menu_scene/MenuParts.h"
#include "engine/core/SceneObject.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

Button& MenuButton(engine::Transform& parent, const std::string& name, const Place& at, const std::string& text,
                   engine::Color color, std::function<void()> onClick, float fontSize) {
  // The button's own text stays empty because the caption is a separate child, which can take the
  // bold style and the shadow.
  Button& b = MakeButton(parent, name, at, "", color, std::move(onClick));
  b.cornerRadius = 28;
  Label& l = MakeLabel(b.GetTransform(), name + " Text", {Anchor::Stretch, {}, {-24, 0}}, text, fontSize, colors::kText);
  l.style = FontStyle::Bold;
  l.shadow = true;
  return b;
}

Button& IconButton(engine::Transform& parent, const std::string& name, const Place& at, TextureId icon,
                   engine::Color color, std::function<void()> onClick, bool flipped) {
  Button& b = MakeButton(parent, name, at, "", color, std::move(onClick));
  b.cornerRadius = 28;
  // The icon takes 60% of the shorter side: a 140 by 140 button gives an 84 unit icon, and a wider
  // button gives the same.
  float side = std::min(at.size.x, at.size.y) * 0.6f;
  Image& i = MakeImage(b.GetTransform(), name + " Icon", {Anchor::Center, {}, {side, side}}, colors::kText);
  i.texture = icon;
  // Starting at u = 1 with a width of -1 samples the texture from right to left, which mirrors it.
  if (flipped) i.uv = {1, 0, -1, 1};
  i.raycastTarget = false;
  return b;
}

Dialog MakeDialog(engine::Transform& root, const std::string& name, engine::Vector2 boxSize, const std::string& title,
                  const std::string& text, int layer) {
  Dialog d;
  Image& dim = MakeImage(root, name, {Anchor::Stretch, {}, {}}, colors::kDim);
  dim.Object().AddComponent<PanelMarker>().layer = layer;
  Image& box = MakeImage(dim.GetTransform(), name + " Box", {Anchor::Center, {}, boxSize}, colors::kInk, 36);
  Label& t = MakeLabel(box.GetTransform(), name + " Title", {Anchor::StretchTop, {0, 36}, {-80, 80}}, title, 64,
                       colors::kGold);
  t.style = FontStyle::Bold;
  d.text = &MakeLabel(box.GetTransform(), name + " Message", {Anchor::StretchTop, {0, 130}, {-100, 150}}, text, 40,
                      colors::kText);
  d.panel = &dim.Object();
  d.box = &box.GetTransform();
  dim.Object().SetActive(false);
  return d;
}

Label& CoinCounter(engine::Transform& parent, const std::string& name, const Place& at) {
  Image& pill = MakeImage(parent, name, at, colors::kInk, at.size.y * 0.5f);
  pill.raycastTarget = false;
  // A pill 80 high gives a 50 unit coin, 15 units clear above and below; the corner radius of half
  // its side makes it round.
  float coin = at.size.y - 30;
  const float inset = 18, gap = 16, right = 26;
  Image& c = MakeImage(pill.GetTransform(), name + " Coin", {Anchor::Left, {inset, 0}, {coin, coin}}, colors::kGold,
                       coin * 0.5f);
  c.raycastTarget = false;
  Label& dollar = MakeLabel(c.GetTransform(), name + " Sign", {Anchor::Stretch, {}, {}}, "$", coin * 0.6f,
                            colors::kInk);
  dollar.style = FontStyle::Bold;
  // For that pill left is 18 + 50 + 16 = 84. The label is then 84 + 26 = 110 narrower than the
  // pill and moved (84 - 26) / 2 = 29 to the right, so it runs from just past the coin to 26 short
  // of the right end.
  float left = inset + coin + gap;
  Label& total = MakeLabel(pill.GetTransform(), name + " Total", {Anchor::Stretch, {(left - right) * 0.5f, 0}, {-(left + right), 0}},
                           "0", at.size.y * 0.45f, colors::kText, HAlign::Right);
  total.style = FontStyle::Bold;
  return total;
}

// The logo: a chequered flag and the name in bold gold.
void MenuLogo(engine::Transform& parent, const Place& at, float textSize, const Icons& icons) {
  Image& holder = MakeImage(parent, "Logo", at, engine::Color::Clear());
  holder.raycastTarget = false;
  Image& flag = MakeImage(holder.GetTransform(), "Logo Flag", {Anchor::Left, {0, -textSize * 0.05f}, {textSize * 0.8f, textSize * 0.8f}},
                          colors::kText);
  flag.texture = icons.flag;
  flag.raycastTarget = false;
  // Shifting by half of textSize while narrowing by all of it moves only the left edge: at size
  // 100 the name starts at 100, 20 past the 80 wide flag.
  Label& name = MakeLabel(holder.GetTransform(), "Logo Name", {Anchor::Stretch, {textSize * 0.5f, 0}, {-textSize, 0}},
                          "SKIDPAN", textSize, colors::kGold, HAlign::Left);
  name.style = FontStyle::Bold;
  name.shadow = true;
}

}  // namespace content::menu
