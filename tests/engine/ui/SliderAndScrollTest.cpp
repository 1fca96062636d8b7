/*
 * Drives sliders and scroll views with simulated fingers, keys and a mouse wheel, then reads back
 * their values, fill, offset and speed. The touch and key helpers each run a frame after an event,
 * so an expectation on the next line already sees its effect. Positions sent in are screen pixels
 * and offsets are canvas units; the two match at 1920x1080, which lets the scrolling tests compare
 * them directly. Scroll offsets run from 0 at the start to negative values further along.
 */
#include "UiTestWorld.h"

namespace engine::ui {
namespace {

struct Sliders : UiTestWorld {};

TEST_F(Sliders, ValuesAreClampedAndRoundedForWholeNumbers) {
  // With a range of 0 to 100, -3 stops at 0 and 250 at 100. Whole numbers turn 50.5 into 51 and
  // 49.4 into 49, and NaN must end as 0 instead of spreading into the fill.
  Slider& s = MakeSlider(Root(), "bar", {Anchor::Center, {}, {1000, 40}}, 0, 100, 0, Color::Black(), Color::White());
  struct Case {
    bool whole;
    float in, out;
  } cases[] = {{false, 50.5f, 50.5f}, {false, -3, 0}, {false, 250, 100}, {true, 50.5f, 51},
               {true, 49.4f, 49},     {true, 112, 100}, {false, std::nanf(""), 0}};
  for (auto c : cases) {
    s.wholeNumbers = c.whole;
    s.SetValue(c.in);
    EXPECT_FLOAT_EQ(s.Value(), c.out) << c.in;
  }
  // The last case left wholeNumbers off. 25 out of 0 to 100 is a quarter, and the fill's right
  // anchor has to follow that share.
  s.SetValue(25);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 0.25f);
}

TEST_F(Sliders, PressingAndDraggingSetTheValueAndFocusNudgesIt) {
  Slider& s = MakeSlider(Root(), "volume", {Anchor::Center, {}, {1000, 40}}, 0, 1, 0.5f, Color::Black(),
                         Color::White());
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // Lays out the new slider, which ScreenRect depends on. The touches are then fractions of the
  // real rectangle, so they hold on this wider screen too.
  SetScreen(2400, 1080);
  Rect r = s.ScreenRect();
  Down({r.x + r.w * 0.2f, r.Center().y});
  EXPECT_NEAR(s.Value(), 0.2f, 1e-4f);
  Move({r.x + r.w * 0.9f, r.Center().y + 200});  // off the bar vertically still drags
  EXPECT_NEAR(s.Value(), 0.9f, 1e-4f);
  Move({r.Right() + 500, r.Center().y});
  EXPECT_FLOAT_EQ(s.Value(), 1.0f);
  Up({r.Right() + 500, r.Center().y});
  // One call per change: 0.2, 0.9 and 1.0. Lifting at the same spot changes nothing and must not
  // notify again.
  EXPECT_EQ(seen.size(), 3u);

  canvas->Select(&s);
  // One press steps down by a tenth of the range, from 1.0 to 0.9.
  PressKey(key::Left);
  EXPECT_NEAR(s.Value(), 0.9f, 1e-5f);
}

TEST_F(Sliders, ANonInteractableMeterIgnoresPointers) {
  Slider& s = MakeSlider(Root(), "loading", {Anchor::Center, {}, {1000, 40}}, 0, 112, 0, Color::Black(),
                         Color::White(), false);
  Frame();
  Tap(CentreOf(s));
  EXPECT_EQ(s.Value(), 0.0f);
  EXPECT_FALSE(s.Selectable());
}

struct Scrolling : UiTestWorld {
  ScrollView* view = nullptr;
  Button* first = nullptr;
  int clicks = 0;
  Scrolling() {
    // The content is 2000 units wider than the view, so the offset can run from 0 to -2000. The
    // last button ends at 20 + 2700 + 260 = 2980, inside the content.
    view = &MakeScrollView(Root(), "levels", {Anchor::Center, {}, {1000, 300}}, {3000, 300}, true);
    for (int i = 0; i < 10; ++i) {
      Button& b = MakeButton(view->content->GetTransform(), "level " + std::to_string(i),
                             {Anchor::Left, {20.0f + 300.0f * i, 0}, {260, 260}}, std::to_string(i + 1),
                             Color::White(), [this] { ++clicks; });
      if (i == 0) first = &b;
    }
    SetScreen(1920, 1080);
  }
  float Offset() const { return view->content->position.x; }
};

TEST_F(Scrolling, DraggingMovesTheContentAndADragIsNotAClick) {
  Vector2 c = CentreOf(*first);
  Down(c);
  Move({c.x - 5, c.y});  // under the threshold: still a press on the button
  EXPECT_TRUE(first->IsPressed());
  EXPECT_EQ(Offset(), 0.0f);
  Move({c.x - 300, c.y});
  EXPECT_FALSE(first->IsPressed());
  EXPECT_TRUE(view->Dragging());
  EXPECT_NEAR(Offset(), -300.0f, 1e-3f);  // the whole move, from where the finger went down
  // The drag has already taken the press from the button, so lifting the finger must not click it.
  Up({c.x - 300, c.y});
  EXPECT_EQ(clicks, 0);
}

TEST_F(Scrolling, EndsAreClamped) {
  Vector2 c = CentreOf(*first);
  Down(c);
  Move({c.x + 400, c.y});  // pulling the start further right
  EXPECT_EQ(Offset(), 0.0f);
  Move({c.x - 5000, c.y});
  EXPECT_NEAR(Offset(), -2000.0f, 1e-3f);  // content 3000 wide in a 1000-wide view
  EXPECT_FLOAT_EQ(view->HorizontalPosition(), 1.0f);
  Up({c.x - 5000, c.y});
  // Half a second of further frames shows that speed left over from the drag can't push the
  // content past its end.
  Frame(30);
  EXPECT_NEAR(Offset(), -2000.0f, 1e-3f);
}

TEST_F(Scrolling, AFlingCarriesOnAndSlowsDownAndScrollToStartGoesBack) {
  Vector2 c = CentreOf(*first);
  Down(c);
  // Each move covers 40 pixels in one 1/60 s frame, about 2400 units a second, and the lift at
  // -200 keeps that pace.
  for (int i = 1; i <= 4; ++i) Move({c.x - 40.0f * i, c.y});
  Up({c.x - 200, c.y});
  float atRelease = Offset();
  float speed = std::fabs(view->Velocity().x);
  EXPECT_GT(speed, 1000.0f);  // about 40 units a frame
  Frame(10);
  EXPECT_LT(Offset(), atRelease - 50.0f);
  EXPECT_LT(std::fabs(view->Velocity().x), speed);
  // Ten seconds is enough for the speed to reach exactly zero, after which the offset may not
  // creep.
  Frame(600);
  EXPECT_EQ(view->Velocity().x, 0.0f);
  float rest = Offset();
  Frame(10);
  EXPECT_EQ(Offset(), rest);
  view->ScrollToStart();
  Frame();
  EXPECT_EQ(Offset(), 0.0f);
  EXPECT_EQ(view->HorizontalPosition(), 0.0f);
}

TEST_F(Scrolling, MouseWheelScrolls) {
  // The pointer has to be over the view for the wheel to reach it.
  input.SetMousePosition(CentreOf(*view));
  input.AddMouseWheel(-2);
  Frame();
  EXPECT_NEAR(Offset(), -2 * view->wheelStep, 1e-3f);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(Scrolling, FocusMovingAlongTheListScrollsItIntoView) {
  canvas->Select(first);
  for (int i = 0; i < 5; ++i) PressKey(key::Right);
  Widget* sel = canvas->Selected();
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->Object().name, "level 5");
  // Level 6 spans 1520..1780 of the content; the view is 1000 wide, so the content moved left.
  EXPECT_LT(Offset(), 0.0f);
  const Rect& v = view->GetRect();
  EXPECT_GE(sel->GetRect().x, v.x - 0.01f);
  EXPECT_LE(sel->GetRect().Right(), v.Right() + 0.01f);
  // Scrolls only as far as needed: the button's right edge at 1780 meets the view's right edge at
  // 1000, giving an offset of -780.
  EXPECT_NEAR(Offset(), -(20.0f + 300.0f * 5 + 260.0f - 1000.0f), 0.01f);
}

TEST_F(Scrolling, ASelectionScrolledOutOfSightDrawsNoFocusRing) {
  canvas->Select(first);
  Frame();
  // Moves the content to -2000, which leaves the selected first button, at 20 to 280, wholly left
  // of the view.
  view->SetHorizontalPosition(1.0f);
  Frame();
  DrawList list;
  canvas->BuildDrawList(list, nullptr);
  for (auto& q : list.quads) {
    if (q.color == canvas->focusColor) ADD_FAILURE() << "focus ring drawn for a widget out of view";
  }
}

}  // namespace
}  // namespace engine::ui
