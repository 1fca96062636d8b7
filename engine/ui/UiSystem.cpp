/*
 * Runs the canvases of the current scene for input and drawing. BeginFrame, EndFrame and Render
 * share Gather, which lists the active canvases in sort order and lays them out; the list is
 * emptied again before they return, so it holds no canvas pointers between calls. Input walks the
 * list from the end, topmost first, while drawing walks it from the start. Pictures live in one
 * growing array whose index plus one is the id, so slots are never removed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine::ui {

UiSystem::UiSystem(std::string fontsDir) : fonts_(std::move(fontsDir)) {
  // Both callbacks capture this, so the system must stay at one address.
  fonts_.SetTextureMaker([this](int w, int h, const uint8_t* rgba) { return AddTexture(w, h, rgba); });
  fonts_.SetTextureReleaser([this](TextureId id) {
    if (id < 1 || id > textures_.size()) return;
    // Swapping with an empty vector frees the memory, which clear would not; the slot stays so
    // later ids remain right.
    std::vector<uint8_t>().swap(textures_[id - 1].rgba);
    released_.push_back(id);
  });
}

TextureId UiSystem::AddTexture(int width, int height, const uint8_t* rgba, bool smooth) {
  TexturePixels t;
  // A missing picture or a zero size still gives a valid id: 0 by 5 becomes 1 by 5 transparent
  // pixels.
  t.width = std::max(1, width);
  t.height = std::max(1, height);
  t.smooth = smooth;
  t.rgba.assign(size_t(t.width) * size_t(t.height) * 4, 0);
  if (rgba && width > 0 && height > 0) std::copy(rgba, rgba + t.rgba.size(), t.rgba.begin());
  textures_.push_back(std::move(t));
  return TextureId(textures_.size());
}

const UiSystem::TexturePixels* UiSystem::Texture(TextureId id) const {
  // The pointer is good only until the next AddTexture, which may move the array.
  return id >= 1 && id <= textures_.size() ? &textures_[id - 1] : nullptr;
}

void UiSystem::SetScreenSize(Vector2 pixels) {
  if (pixels.x < 1 || pixels.y < 1) return;
  if (pixels != screen_) fonts_.NewLayout();
  screen_ = pixels;
}

void UiSystem::Gather(World& world) {
  // The scene is searched by type only when its components changed; every
  // frame just filters the found canvases by whether they are switched on.
  const Scene& scene = world.CurrentScene();
  if (&scene != foundIn_ || scene.ComponentsVersion() != foundVersion_) {
    foundIn_ = &scene;
    foundVersion_ = scene.ComponentsVersion();
    found_.clear();
    // Hidden canvases are kept too, so one switched on later shows up without another search.
    world.FindObjectsOfType<Canvas>(found_, /*includeInactive=*/true);
  }
  canvases_.clear();
  for (Canvas* c : found_)
    if (!c->IsDestroyed() && c->Object().ActiveInHierarchy()) canvases_.push_back(c);
  // Canvases with equal sort orders keep the order the search found them in.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases_) c->Layout(screen_);
}

void UiSystem::BeginFrame(World& world) {
  if (world.Suspended()) return;  // a full-screen ad has the input; the widgets wait
  Gather(world);
  claimed_.clear();
  float dt = world.time.unscaledDeltaTime;
  InputSystem* in = FindInput(world);
  if (in) {
    // Fingers: each goes to the topmost canvas with a widget under it where it
    // went down, and stays with that canvas until it lifts.
    for (const Pointer& p : in->Pointers()) {
      bool claimed = false;
      // No break after a claim: the canvases below still see the pointer, with claimed telling
      // them it is taken.
      for (size_t i = canvases_.size(); i-- > 0;)
        if (canvases_[i]->ProcessPointer(p, dt, claimed)) claimed = true;
      if (claimed) claimed_.push_back(p.id);
    }
    bool hoverTaken = false;
    for (size_t i = canvases_.size(); i-- > 0;) {
      Canvas* c = canvases_[i];
      bool over = !hoverTaken && in->MouseSeen() && c->HitTest(in->MousePosition());
      // Called for every listed canvas, with over true for at most one, so the others can end
      // their hover.
      c->ProcessHover(in->MousePosition(), over);
      hoverTaken = hoverTaken || over;
    }
    if (in->MouseWheel() != 0.0f)
      for (size_t i = canvases_.size(); i-- > 0;)
        if (canvases_[i]->ProcessWheel(in->MousePosition(), in->MouseWheel())) break;
    if (navigation) Navigate(world, dt);
  }
  for (Canvas* c : canvases_) c->UpdateWidgets(dt);
  canvases_.clear();
}

void UiSystem::Navigate(World& world, float dt) {
  InputSystem* in = FindInput(world);
  Canvas* target = nullptr;
  for (size_t i = canvases_.size(); i-- > 0 && !target;)
    if (canvases_[i]->HasSelectable()) target = canvases_[i];
  if (!target) return;

  auto held = [&](int k) { return in->GetKey(k); };
  Vector2 dir;
  if (held(key::Left) || in->GamepadButtonHeld(GamepadButton::DpadLeft)) dir.x -= 1;
  if (held(key::Right) || in->GamepadButtonHeld(GamepadButton::DpadRight)) dir.x += 1;
  if (held(key::Up) || in->GamepadButtonHeld(GamepadButton::DpadUp)) dir.y -= 1;
  if (held(key::Down) || in->GamepadButtonHeld(GamepadButton::DpadDown)) dir.y += 1;
  float sx = in->GamepadAxisValue(GamepadAxis::LeftX), sy = in->GamepadAxisValue(GamepadAxis::LeftY);
  if (dir == Vector2{} && (std::fabs(sx) > 0.6f || std::fabs(sy) > 0.6f)) {
    if (std::fabs(sx) >= std::fabs(sy))
      dir.x = sx > 0 ? 1.0f : -1.0f;
    else
      dir.y = sy > 0 ? -1.0f : 1.0f;  // stick up is positive, the screen's y grows down
  }
  if (dir.x != 0 && dir.y != 0) dir.y = 0;  // one axis at a time

  // A new direction moves at once. Held, it repeats with the defaults at about 0.4, 0.52 and 0.64
  // seconds, at most once per frame.
  if (dir != heldDir_) {
    heldDir_ = dir;
    heldTime_ = 0.0f;
    nextRepeat_ = repeatDelay;
    if (dir != Vector2{}) target->Navigate(dir);
  } else if (dir != Vector2{}) {
    heldTime_ += dt;
    if (heldTime_ >= nextRepeat_) {
      nextRepeat_ += repeatInterval;
      target->Navigate(dir);
    }
  }
  if (in->GetKeyDown(key::Tab)) target->Navigate({1, 0});
  bool submit = in->GetKeyDown(key::Return) || in->GetKeyDown(key::Space) || in->GamepadButtonDown(GamepadButton::A);
  if (submit && target->Selected()) target->Submit();
}

void UiSystem::EndFrame(World& world) {
  // Drawn last frame: the overlay lays the widgets out again after this anyway.
  if (renderedFrame_ + 1 == world.time.frameCount) return;
  // Reached, say, in frame 9 when the last Render was in frame 7.
  Gather(world);
  canvases_.clear();
}

void UiSystem::Render(World& world, DrawList& out) {
  renderedFrame_ = world.time.frameCount;
  Gather(world);
  for (Canvas* c : canvases_) c->BuildDrawList(out, &fonts_);
  canvases_.clear();
  fonts_.EndFrame(kKeepFontFrames);
}

bool UiSystem::PointerOverUi(int64_t pointerId) const {
  return std::find(claimed_.begin(), claimed_.end(), pointerId) != claimed_.end();
}

}  // namespace engine::ui
