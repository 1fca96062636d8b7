#pragma once
// The menus' look: colours, text sizes and the few widget shapes every panel
// is made of (buttons, dialogs, the coin counter), sized for a thumb: a
// touch target is at least 140 canvas units, about 9 mm on a phone whose
// 1080 pixels of height are the canvas's 1080 units.
#include <functional>
#include <string>

#include "content/menu_scene/Icons.h"
#include "engine/ui/Builder.h"

namespace content::menu {

namespace colors {
constexpr engine::Color kInk = engine::Color::Hex(0x141827);            // panel backs
constexpr engine::Color kPanel = engine::Color::Hex(0x1d2233, 0.92f);
constexpr engine::Color kDim = engine::Color::Hex(0x05070d, 0.7f);       // behind dialogs
constexpr engine::Color kText = engine::Color::Hex(0xf4f4f0);
constexpr engine::Color kMuted = engine::Color::Hex(0xaab1c5);
constexpr engine::Color kPlay = engine::Color::Hex(0xff8c2a);            // the way forward
constexpr engine::Color kBlue = engine::Color::Hex(0x3a86ff);
constexpr engine::Color kTeal = engine::Color::Hex(0x2ec4b6);
constexpr engine::Color kRed = engine::Color::Hex(0xe84a5f);
constexpr engine::Color kGold = engine::Color::Hex(0xffd23f);
constexpr engine::Color kSlate = engine::Color::Hex(0x3a4058);           // quiet buttons, bar tracks
}  // namespace colors

constexpr float kMinTouch = 140.0f;  // canvas units
// The band along the bottom edge kept free for the menus' banner ad (90 canvas
// units high at 16:9 and wider, 120 on a 4:3 screen) with a little air above it.
constexpr float kBannerBand = 140.0f;  // canvas units

// A rounded button with a bold label; its object is named `name` (the name
// the scripted player presses).
engine::ui::Button& MenuButton(engine::Transform& parent, const std::string& name, const engine::ui::Place& at,
                               const std::string& text, engine::Color color, std::function<void()> onClick,
                               float fontSize = 46);

// A button showing an icon instead of text.
engine::ui::Button& IconButton(engine::Transform& parent, const std::string& name, const engine::ui::Place& at,
                               engine::ui::TextureId icon, engine::Color color, std::function<void()> onClick,
                               bool flipped = false);

struct Dialog {
  engine::SceneObject* panel = nullptr;  // the whole-screen dim: switch it on and off
  engine::Transform* box = nullptr;      // the box's widgets go here
  engine::ui::Label* text = nullptr;
};
// A dialog over everything: a dim that takes every press behind it, a box
// with a title and a line of text. Starts switched off. layer: PanelMarker's.
Dialog MakeDialog(engine::Transform& root, const std::string& name, engine::Vector2 boxSize, const std::string& title,
                  const std::string& text, int layer);

// The coin counter: a gold coin and the total; returns the total's label.
engine::ui::Label& CoinCounter(engine::Transform& parent, const std::string& name, const engine::ui::Place& at);

// The logo: a chequered flag and the name SKIDPAN in bold gold.
void MenuLogo(engine::Transform& parent, const engine::ui::Place& at, float textSize, const Icons& icons);

}  // namespace content::menu
