#include "UiTestWorld.h"

namespace engine::ui {
namespace {

struct Screen {
  float w, h;
  float scale;       // pixels per canvas unit (the canvas matches height)
  float canvasWidth; // canvas units
};
// 16:9 small and reference, and a 20:9 phone.
const Screen kScreens[] = {{1280, 720, 720.0f / 1080.0f, 1920}, {1920, 1080, 1, 1920}, {2400, 1080, 1, 2400}};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

struct Layout : UiTestWorld {};

TEST_F(Layout, AnchorsPivotsAndStretchAtThreeScreenSizes) {
  Widget& tl = Make<Image>(Root(), "top left", {Anchor::TopLeft, {20, 30}, {200, 100}});
  Widget& br = Make<Image>(Root(), "bottom right", {Anchor::BottomRight, {-20, -30}, {200, 100}});
  Widget& mid = Make<Image>(Root(), "centre", {Anchor::Center, {0, 0}, {400, 200}});
  Widget& bar = Make<Image>(Root(), "top bar", {Anchor::StretchTop, {0, 0}, {-100, 80}});
  Image& panel = MakeImage(Root(), "panel", {Anchor::Stretch, {}, {-200, -200}}, Color::Black());
  Widget& inner = Make<Image>(panel.GetTransform(), "inner", {Anchor::TopRight, {-10, 10}, {50, 50}});

  for (const Screen& s : kScreens) {
    SetScreen(s.w, s.h);
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    EXPECT_NEAR(canvas->Scale(), s.scale, 1e-5f);
    EXPECT_NEAR(canvas->Size().x, s.canvasWidth, 0.01f);
    EXPECT_NEAR(canvas->Size().y, 1080.0f, 0.01f);
    float W = s.canvasWidth;
    ExpectRect(tl.GetRect(), {20, 30, 200, 100}, "top left");
    ExpectRect(br.GetRect(), {W - 220, 1080 - 130, 200, 100}, "bottom right");
    ExpectRect(mid.GetRect(), {W / 2 - 200, 440, 400, 200}, "centre");
    ExpectRect(bar.GetRect(), {50, 0, W - 100, 80}, "top bar");
    ExpectRect(panel.GetRect(), {100, 100, W - 200, 880}, "panel");
    ExpectRect(inner.GetRect(), {W - 100 - 10 - 50, 110, 50, 50}, "inner");
    // Screen pixels follow the scale.
    ExpectRect(br.ScreenRect(), br.GetRect().Scaled(s.scale), "bottom right on screen");
  }
}

TEST_F(Layout, HitTestingFindsTheTopmostWidgetAtEachScreenSize) {
  Image& back = MakeImage(Root(), "back", {Anchor::Stretch, {}, {}}, Color::Black());
  Button& corner = MakeButton(back.GetTransform(), "corner", {Anchor::BottomRight, {-40, -40}, {300, 120}}, "Go",
                              Color::White());
  Image& popup = MakeImage(Root(), "popup", {Anchor::Center, {}, {600, 400}}, Color::White());
  Button& ok = MakeButton(popup.GetTransform(), "ok", {Anchor::Bottom, {0, -20}, {200, 80}}, "OK", Color::White());
  Label& caption = MakeLabel(popup.GetTransform(), "caption", {Anchor::Top, {0, 20}, {500, 60}}, "Hello");

  for (const Screen& s : kScreens) {
    SetScreen(s.w, s.h);
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    float k = s.scale, W = s.canvasWidth;
    struct Probe {
      Vector2 canvasPoint;
      const Widget* hit;
      const Widget* press;
    } probes[] = {
        {{W - 190, 1080 - 100}, nullptr, &corner},  // inside the corner button
        {{W - 39, 1080 - 39}, &back, nullptr},       // just past its bottom right edge
        {{W / 2, 540 + 200 - 60}, nullptr, &ok},     // ok button on the popup
        {{W / 2, 540 - 200 + 50}, &popup, nullptr},  // the caption takes no pointers: the popup does
        {{W / 2 - 280, 540}, &popup, nullptr},       // popup covers what is behind it
        {{10, 10}, &back, nullptr},
    };
    for (auto& p : probes) {
      Vector2 px = p.canvasPoint * k;
      const Widget* press = canvas->PressTargetAt(px);
      EXPECT_EQ(press, p.press) << p.canvasPoint.x << "," << p.canvasPoint.y;
      if (p.hit) {
        EXPECT_EQ(canvas->HitTest(px), p.hit) << p.canvasPoint.x << "," << p.canvasPoint.y;
      }
    }
    // Outside the window nothing is hit.
    EXPECT_EQ(canvas->HitTest({-5, -5}), nullptr);
    (void)caption;
  }
}

TEST_F(Layout, PanelsSwitchedOffAreNeitherLaidOutNorHit) {
  Image& panel = MakeImage(Root(), "panel", {Anchor::Center, {}, {600, 400}}, Color::White());
  Button& b = MakeButton(panel.GetTransform(), "b", {Anchor::Center, {}, {200, 80}}, "B", Color::White());
  SetScreen(1920, 1080);
  Vector2 at = CentreOf(b);
  EXPECT_EQ(canvas->PressTargetAt(at), &b);
  panel.Object().SetActive(false);
  Frame();
  EXPECT_EQ(canvas->HitTest(at), nullptr);
  panel.Object().SetActive(true);
  Frame();
  EXPECT_EQ(canvas->PressTargetAt(at), &b);
}

// The ui system looks canvases up by type only when the scene's components
// change; canvases made, switched off or destroyed between frames still count.
TEST_F(Layout, CanvasesMadeSwitchedOffOrDestroyedLaterAreSeenAtTheNextFrame) {
  SetScreen(1920, 1080);
  Frame();
  Canvas& later = MakeCanvas(world.CurrentScene(), "later", 3);
  Button& b = MakeButton(later.GetTransform(), "b", {Anchor::Center, {}, {200, 80}}, "B", Color::White());
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  Frame();
  const Vector2 at = CentreOf(b);
  Tap(at);
  EXPECT_EQ(clicks, 1) << "a canvas made after the first frame takes taps";
  later.Object().SetActive(false);
  Tap(at);
  EXPECT_EQ(clicks, 1) << "a canvas switched off takes none";
  later.Object().SetActive(true);
  Tap(at);
  EXPECT_EQ(clicks, 2);
  world.Destroy(later.Object());
  Frame(2);  // the destroyed canvas is freed; the system must not touch it again
  Tap(at);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Layout, MatchingWidthInsteadKeepsTheFullReferenceWidth) {
  canvas->matchWidthOrHeight = 0.0f;
  SetScreen(2400, 1080);
  EXPECT_NEAR(canvas->Scale(), 1.25f, 1e-5f);
  EXPECT_NEAR(canvas->Size().x, 1920.0f, 0.01f);
  EXPECT_NEAR(canvas->Size().y, 864.0f, 0.01f);
}

TEST_F(Layout, ClippedChildrenAreOnlyHitInsideTheirScrollView) {
  ScrollView& v = MakeScrollView(Root(), "list", {Anchor::Center, {}, {400, 100}}, {1200, 100}, true);
  Button& far = MakeButton(v.content->GetTransform(), "far", {Anchor::TopLeft, {800, 0}, {200, 100}}, "Far",
                           Color::White());
  SetScreen(1920, 1080);
  // The button lies right of the view: clipped, so not hit even though its rect contains the point.
  EXPECT_NE(canvas->PressTargetAt(CentreOf(far)), &far);
  v.SetHorizontalPosition(1.0f);  // content moved left by 800
  Frame();
  EXPECT_EQ(canvas->PressTargetAt(CentreOf(far)), &far);
}

TEST_F(Layout, WorldLabelsStandOverTheirTargetAndHideBehindTheCamera) {
  Matrix4 proj = Matrix4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
  Matrix4 view = Matrix4::View({0, 0, -10}, Quaternion::Identity());  // looking along +z
  canvas->SetCamera(proj * view);
  SceneObject& kart = world.CreateObject("kart");
  WorldLabel& name = Make<WorldLabel>(Root(), "name", {Anchor::TopLeft, {}, {200, 50}});
  name.text = "Kart";
  name.pivot = {0.5f, 0.5f};  // centred on the point
  name.target = &kart;
  name.worldOffset = {0, 0, 0};
  struct Case {
    Vector3 at;
    bool onScreen;
    Vector2 centre;  // canvas units
  } cases[] = {{{0, 0, 0}, true, {960, 540}}, {{0, 0, -20}, false, {}}};
  for (auto& c : cases) {
    kart.GetTransform().SetPosition(c.at);
    SetScreen(1920, 1080);
    EXPECT_EQ(name.OnScreen(), c.onScreen);
    if (c.onScreen) {
      EXPECT_NEAR(name.GetRect().Center().x, c.centre.x, 0.5f);
      EXPECT_NEAR(name.GetRect().Center().y, c.centre.y, 0.5f);
    }
  }
  // Above the centre is higher on screen (smaller y).
  kart.GetTransform().SetPosition({0, 2, 0});
  SetScreen(1920, 1080);
  EXPECT_LT(name.GetRect().Center().y, 540.0f);
  world.Destroy(kart);
  Frame();
  EXPECT_FALSE(name.OnScreen());
}

}  // namespace
}  // namespace engine::ui
