/*
 * Draws the widgets through the renderer's overlay. UiDrawSystem looks for a renderer each frame
 * until one is found, then adds the bridge as a layer. On each draw the bridge passes on the
 * screen size, has UiSystem fill the draw list, drops released textures and hands the quads over
 * in list order, making a texture when a quad first needs it.
 */
#include "engine/ui/UiOverlay.h"

namespace engine::ui {

namespace {
// Keeps render texture ids apart from UiSystem's picture ids; the second one registered gets
// 0x80000002.
constexpr TextureId kRenderTextureBit = 0x80000000u;
engine::Rect ToOverlay(const ui::Rect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

UiOverlay::UiOverlay(UiSystem& ui, World& world) : ui_(ui), world_(world) {}

TextureId UiOverlay::Register(RenderTextureRef texture) {
  if (!texture) return 0;
  renderTextures_.push_back(std::move(texture));
  return TextureId(renderTextures_.size()) | kRenderTextureBit;
}


void UiOverlay::DrawOverlay(Overlay& overlay) {
  ui_.SetScreenSize(overlay.Size());
  list_.Clear();
  ui_.Render(world_, list_);
  for (TextureId id : ui_.TakeReleasedTextures())
    if (id >= 1 && id <= textures_.size()) textures_[id - 1].reset();
  bool clipping = false;
  ui::Rect clip;
  for (const DrawQuad& q : list_.quads) {
    // At most one clip is pushed at a time, and neighbouring quads with an equal clip share it.
    if (q.clipped != clipping || (q.clipped && !(q.clip == clip))) {
      if (clipping) overlay.PopClip();
      clipping = q.clipped;
      clip = q.clip;
      if (clipping) overlay.PushClip(ToOverlay(clip));
    }
    OverlayQuad o;
    o.rect = ToOverlay(q.rect);
    o.color = q.color;
    o.uv = ToOverlay(q.uv);
    o.cornerRadius = q.radius;
    if (q.texture & kRenderTextureBit) {
      size_t i = (q.texture & ~kRenderTextureBit) - 1;
      if (i < renderTextures_.size()) o.renderTexture = renderTextures_[i];
    } else if (q.texture) {
      size_t i = q.texture - 1;
      if (i >= textures_.size()) textures_.resize(i + 1);
      if (!textures_[i])
        if (const auto* px = ui_.Texture(q.texture))
          textures_[i] = CreateTexture(px->width, px->height, px->rgba.data(),
                                       px->smooth ? TextureFilter::Linear : TextureFilter::Nearest);
      o.texture = textures_[i];
    }
    overlay.Draw(o);
  }
  if (clipping) overlay.PopClip();
}

void UiDrawSystem::BeginFrame(World& world) {
  if (renderer_) return;
  renderer_ = world.GetSystem<Renderer>();
  if (!renderer_) return;
  bridge_ = std::make_unique<UiOverlay>(ui_, world);
  // The renderer gets a plain pointer; bridge_ keeps ownership.
  renderer_->AddOverlayLayer(bridge_.get());
}

}  // namespace engine::ui
