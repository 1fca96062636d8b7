/*
 * Turns elapsed time into eased values and partly revealed texts. Evaluate maps a time fraction to
 * progress; Tween::Value blends two numbers with it, and TextTween::Text turns it into a count of
 * characters to reveal. The two routines apply the starting state at once, then wait a frame,
 * advance and apply again until the tween is done.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = math::Clamp01(std::isfinite(t) ? t : 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The halves meet at 0.5; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1.0f;
      float u = t - 1.0f;
      // Goes past 1 before settling: t = 0.5 gives about 1.088.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

float Tween::Progress() const {
  if (Done()) return 1.0f;
  return Evaluate(ease, elapsed / duration);
}

float Tween::Value() const {
  float v = from + (to - from) * Progress();
  // Lands on `to` exactly, which the blend above can miss through rounding.
  if (Done()) v = to;
  return snap ? std::round(v) : v;
}

namespace {
// Characters of a UTF-8 string (each a byte sequence), so revealing never
// splits a character.
std::vector<std::string> Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray byte counts as one
    // character, so the loop still advances.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

std::string TextTween::Text() {
  // Seeding waits for the first call, so a seed assigned after construction still counts.
  if (!seeded_) {
    random_.Seed(seed);
    seeded_ = true;
  }
  if (Done()) return to;
  float p = Evaluate(ease, elapsed / duration);
  auto target = Chars(to);
  size_t shown = size_t(std::floor(p * float(target.size())));
  std::string out;
  // OutBack can push shown past the end, for 20 characters to 21 at t = 0.5, hence the second
  // bound.
  for (size_t i = 0; i < shown && i < target.size(); ++i) out += target[i];
  if (scramble == Scramble::None) {
    auto old = Chars(from);
    for (size_t i = shown; i < old.size(); ++i) out += old[i];
    return out;
  }
  std::string pool = scramble == Scramble::Letters ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                     : scramble == Scramble::Custom && !scrambleChars.empty() ? scrambleChars
                                                                               : "0123456789";
  for (size_t i = shown; i < target.size(); ++i) {
    // Spaces stay spaces so the text keeps its shape.
    out += target[i] == " " ? ' ' : pool[size_t(random_.Range(0, int(pool.size())))];
  }
  return out;
}

// The tween and callback are copied into the coroutine, but time is a reference and must outlive
// it.
Routine RunTween(const Time& time, Tween tween, std::function<void(float)> apply, bool unscaled) {
  apply(tween.Value());
  while (!tween.Done()) {
    co_await NextFrame();
    tween.Advance(unscaled ? time.unscaledDeltaTime : time.deltaTime);
    apply(tween.Value());
  }
}

Routine RunTextTween(const Time& time, TextTween tween, std::function<void(const std::string&)> apply,
                     bool unscaled) {
  apply(tween.Text());
  while (!tween.Done()) {
    co_await NextFrame();
    tween.Advance(unscaled ? time.unscaledDeltaTime : time.deltaTime);
    apply(tween.Text());
  }
}

}  // namespace engine
