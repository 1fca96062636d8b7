/*
 * Shows the item the kart holds in a tile at the top right: its colour, name, remaining uses and
 * the key that uses it. The builder creates the widgets once and hands them to a component, which
 * reads the caster every frame but touches the widgets only on a change.
 */
#include "content/freedrive/ItemDisplay.h"

#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Builder.h"
#include "items/ItemCaster.h"

namespace content {
namespace {

namespace ui = engine::ui;
using engine::Color;

class ItemSlot : public engine::Component {
 public:
  engine::Ref<Skidpan::ItemCaster> caster;
  engine::Ref<ui::Image> tile;
  engine::Ref<ui::Label> name;
  engine::Ref<ui::Label> count;
  engine::Ref<ui::Label> hint;

  void OnFrame() override {
    Skidpan::ItemCaster* c = caster.Get();
    if (!c) return;
    bool held = c->HasItem();
    // An empty holder counts as 0 uses, whatever the caster would report, so the comparison below
    // stays steady while nothing is held.
    int ammo = held ? c->Ammo() : 0;
    const std::string& itemName = c->HeldItemName();
    // Text changes only when what is held does, so a held item costs nothing a frame.
    if (held == shownHeld_ && ammo == shownAmmo_ && itemName == shownName_) return;
    shownHeld_ = held;
    shownAmmo_ = ammo;
    shownName_ = itemName;
    if (ui::Image* t = tile.Get()) t->color = held ? c->HeldItemColour() : Color::Hex(0xffffff, 0.12f);
    if (ui::Label* l = name.Get()) {
      l->SetText(held ? itemName : "no item");
      l->color = held ? Color::White() : Color::Hex(0xffffff, 0.5f);
    }
    if (ui::Label* l = count.Get()) {
      char text[16];
      // The number appears only from two uses up: 3 shows x3, while 1 leaves the label blank.
      std::snprintf(text, sizeof text, ammo > 1 ? "x%d" : "", ammo);
      l->SetText(text);
    }
    if (ui::Label* l = hint.Get()) l->SetText(held ? "Z" : "");
  }

 private:
  // Start values that stand for no real state, held with -1 uses, so the first frame with a caster
  // fills in the widgets even when the kart holds nothing.
  bool shownHeld_ = true;
  int shownAmmo_ = -1;
  std::string shownName_ = "?";
};

}  // namespace

void BuildItemDisplay(engine::Transform& canvas, Skidpan::ItemCaster& caster) {
  auto& plate = ui::MakeImage(canvas, "ItemSlot", {ui::Anchor::TopRight, {-356, 32}, {210, 220}},
                              Color::Hex(0x0b1220, 0.55f), 22);
  auto& tile = ui::MakeImage(plate.GetTransform(), "ItemTile", {ui::Anchor::Top, {0, 16}, {130, 130}},
                             Color::Hex(0xffffff, 0.12f), 30);
  auto& count = ui::MakeLabel(tile.GetTransform(), "ItemCount", {ui::Anchor::BottomRight, {-8, -4}, {90, 56}}, "", 44,
                              Color::White(), ui::HAlign::Right);
  count.shadow = true;
  auto& hint = ui::MakeLabel(tile.GetTransform(), "ItemKey", {ui::Anchor::TopLeft, {10, 6}, {50, 40}}, "", 28,
                             Color::Hex(0xffffff, 0.8f), ui::HAlign::Left);
  hint.shadow = true;
  auto& name = ui::MakeLabel(plate.GetTransform(), "ItemName", {ui::Anchor::Bottom, {0, -14}, {200, 52}}, "no item",
                             38, Color::Hex(0xffffff, 0.5f));
  name.shadow = true;
  // The component sits on the plate, so it belongs to the same object as the widgets it updates.
  auto& slot = plate.Object().AddComponent<ItemSlot>();
  slot.caster = &caster;
  slot.tile = &tile;
  slot.name = &name;
  slot.count = &count;
  slot.hint = &hint;
}

}  // namespace content
