/*
 * Starts value and text tweens as routines on the widget and keeps the routine id in its tween
 * field. Each start first stops the running one, then reads the current value, so the new tween
 * carries on from where the old one stopped.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/World.h"

namespace engine::ui {

void StopTween(Widget& w) {
  if (w.tween) w.StopRoutine(w.tween);
  w.tween = 0;
}

RoutineId TweenValue(Slider& slider, float to, float seconds, bool snap, Ease ease, bool unscaled) {
  StopTween(slider);
  Tween t;
  t.from = slider.Value();
  t.to = to;
  t.duration = seconds;
  t.ease = ease;
  t.snap = snap;
  Slider* s = &slider;  // the routine dies with the slider
  // SetValue notifies by default, so onValueChanged fires at each step that changes the value.
  slider.tween = slider.StartRoutine(RunTween(slider.GetTime(), t, [s](float v) { s->SetValue(v); }, unscaled));
  return slider.tween;
}

RoutineId TweenText(Label& label, std::string to, float seconds, Scramble scramble, std::string chars,
                    bool unscaled) {
  StopTween(label);
  TextTween t;
  t.from = label.text;
  t.to = std::move(to);
  t.duration = seconds;
  t.scramble = scramble;
  t.scrambleChars = std::move(chars);
  t.seed = label.GetWorld().presentationRandom.NextU32();
  Label* l = &label;
  label.tween =
      label.StartRoutine(RunTextTween(label.GetTime(), std::move(t), [l](const std::string& s) { l->text = s; }, unscaled));
  return label.tween;
}

}  // namespace engine::ui
