// The GL renderer drawing small scenes into a hidden window under a (virtual) display.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/engine/render/HiddenWindow.h"

using namespace engine;

namespace {

constexpr Color kSky = Color(0.2f, 0.4f, 0.8f);

struct Rgb {
  int r, g, b;
  int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class RenderGl : public ::testing::Test {
 protected:
  std::unique_ptr<SdlPlatform> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  Bitmap frame;

  void SetUp() override {
    std::string error;
    window = testing_display::OpenHiddenWindow(160, 120, error);
    ASSERT_TRUE(window) << error;
    world = std::make_unique<World>();
    GlRendererOptions ro;
    ro.msaaSamples = 0;  // exact pixels
    ro.shadowMapSize = 1024;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(ro, FarFog(PlainSky())));
    SceneObject& c = world->CreateObject("camera");
    camera = &c.AddComponent<Camera>();
    camera->fieldOfView = 60;
  }
  // A sky of one colour and no sun disc, and that with fog far beyond the scene.
  static Environment PlainSky() {
    Environment env;
    env.skyTop = env.skyHorizon = env.skyGround = kSky;
    env.sunDiscSize = 0;
    return env;
  }
  static Environment FarFog(Environment env) {
    env.fogStart = 1000;
    env.fogEnd = 2000;
    return env;
  }
  // Draws the world with a new renderer of these options at 160 x 120.
  void UseRenderer(const GlRendererOptions& ro, const Environment& env) {
    if (renderer) world->RemoveSystem(renderer.get());
    renderer = std::make_unique<GlRenderer>(ro);
    ASSERT_TRUE(renderer->Ok()) << renderer->InitError();
    renderer->SetScreenSize(160, 120);
    renderer->SetEnvironment(env);
    world->AddSystem(renderer.get());
  }
  void TearDown() override {
    if (world && renderer) world->RemoveSystem(renderer.get());
    world.reset();
    renderer.reset();
    window.reset();
  }

  void Draw() {
    world->Tick(1.0f / 60);
    std::string error;
    ASSERT_TRUE(renderer->ReadFrame(frame, error)) << error;
  }
  Rgb At(int x, int y) const {
    const uint8_t* p = frame.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  static void ExpectColor(Rgb got, Color want, int tolerance = 6) {
    EXPECT_NEAR(got.r, int(want.r * 255 + 0.5f), tolerance);
    EXPECT_NEAR(got.g, int(want.g * 255 + 0.5f), tolerance);
    EXPECT_NEAR(got.b, int(want.b * 255 + 0.5f), tolerance);
  }
  MeshRenderer& Add(MeshRef mesh, MaterialRef mat, Vector3 pos, Quaternion rot = Quaternion::Identity()) {
    SceneObject& o = world->CreateObject("thing");
    o.GetTransform().SetPose(pos, rot);
    return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  static MaterialRef Unlit(Color c) {
    auto m = MakeMaterial(c, false);
    m->fog = false;
    return m;
  }
  // A w x h quad in the xy plane facing -z (towards a camera at the origin looking along +z),
  // uv (0, 0) at its top left.
  static MeshRef FacingQuad(float w, float h, Color c = Color::White()) {
    MeshBuilder b;
    b.Quad({-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}, c,
           Vector3::Back());
    return b.Build();
  }
};

TEST_F(RenderGl, DrawsAnUnlitQuadInItsColourOverTheSky) {
  Add(FacingQuad(2, 2), Unlit(Color::Red()), {0, 0, 5});
  Draw();
  EXPECT_EQ(frame.width, 160);
  EXPECT_EQ(frame.height, 120);
  ExpectColor(At(80, 60), Color::Red());
  ExpectColor(At(2, 2), kSky);
}

TEST_F(RenderGl, BackFacesAreCulledUnlessDoubleSided) {
  auto& r = Add(FacingQuad(2, 2), Unlit(Color::Green()), {0, 0, 5}, Quaternion::Euler(0, 180, 0));
  Draw();
  ExpectColor(At(80, 60), kSky);
  r.material->doubleSided = true;
  Draw();
  ExpectColor(At(80, 60), Color::Green());
}

TEST_F(RenderGl, DynamicMeshRebuiltWithMoreVerticesDraws) {
  auto mesh = std::make_shared<Mesh>(true);
  MeshBuilder b;
  b.Quad({-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}, Color::White(), Vector3::Back());  // left half
  b.BuildInto(*mesh);
  Add(mesh, Unlit(Color::Yellow()), {0, 0, 3});
  Draw();
  ExpectColor(At(40, 60), Color::Yellow());
  ExpectColor(At(120, 60), kSky);
  EXPECT_EQ(mesh->VertexCount(), 4u);

  b.Quad({0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}, Color::White(),
         Vector3::Back());  // and the right half
  b.BuildInto(*mesh);
  EXPECT_EQ(mesh->VertexCount(), 8u);
  Draw();
  ExpectColor(At(40, 60), Color::Yellow());
  ExpectColor(At(120, 60), Color::Yellow());

  mesh->Clear();  // an empty dynamic mesh draws nothing
  Draw();
  ExpectColor(At(40, 60), kSky);
}

TEST_F(RenderGl, BrokenMeshDrawsNothingAndDoesNotStopTheOthers) {
  auto broken = std::make_shared<Mesh>();
  std::vector<Vector3> v = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
  std::vector<uint32_t> t = {0, 1, 7};
  broken->SetVertices(v);
  broken->SetTriangles(std::span<const uint32_t>(t));
  Add(broken, Unlit(Color::Red()), {0, 0, 5});
  Add(FacingQuad(1, 1), Unlit(Color::Blue()), {3, 0, 5});
  Draw();
  ExpectColor(At(80, 60), kSky);
  EXPECT_GT(At(150, 60).b + At(140, 60).b, 400);  // the blue quad to the right is there
}

TEST_F(RenderGl, TextureRowsRunTopToBottom) {
  const uint8_t px[16] = {255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
                          0,   0, 255, 255, 255, 255, 255, 255};  // bottom row: blue, white
  auto mat = Unlit(Color::White());
  mat->texture = CreateTexture(2, 2, px, TextureFilter::Nearest);
  mat->vertexColors = false;
  Add(FacingQuad(2, 2), mat, {0, 0, 1.5f});
  Draw();
  ExpectColor(At(50, 30), Color::Red());
  ExpectColor(At(110, 30), Color::Green());
  ExpectColor(At(50, 90), Color::Blue());
  ExpectColor(At(110, 90), Color::White());
}

TEST_F(RenderGl, ShadowDarkensTheGroundUnderABox) {
  Environment env = renderer->GetEnvironment();
  env.sunDirection = {0, -1, 0.05f};
  env.shadowStrength = 0.8f;
  renderer->SetEnvironment(env);
  camera->GetTransform().SetPose({0, 6, -6}, Quaternion::LookRotation({0, -6, 8}, Vector3::Up()));
  auto ground = MakeMaterial(Color::Hex(0x80c060));
  auto& g = Add(shapes::Plane({40, 40}, Color::White()), ground, {0, 0, 2});
  g.castShadows = ShadowCasting::Off;
  Add(shapes::Box({2, 0.5f, 2}, Color::White()), MakeMaterial(Color::Red()), {0, 2, 2});
  Draw();
  Vector2 screen{160, 120};
  Vector3 under =
      camera->WorldToScreenPoint({-0.8f, 0, 1.2f}, screen);  // in the shadow, beside the box's outline
  Vector3 open = camera->WorldToScreenPoint({-4, 0, 2}, screen);
  Rgb shade = At(int(under.x), int(under.y)), lit = At(int(open.x), int(open.y));
  EXPECT_LT(shade.Luma() * 10, lit.Luma() * 7) << "shadow " << shade.Luma() << " lit " << lit.Luma();
  EXPECT_GT(lit.g, lit.b);  // still the ground's colour
}

TEST_F(RenderGl, SecondCameraDrawsIntoATextureTheOverlayShows) {
  auto picture = CreateRenderTexture(64, 64);
  SceneObject& o = world->CreateObject("map camera");
  o.GetTransform().SetPosition({100, 0, 0});
  auto& cam2 = o.AddComponent<Camera>();
  cam2.target = picture;
  cam2.depth = -1;
  cam2.drawSky = false;
  cam2.clearColor = Color::Black();
  Add(FacingQuad(50, 50), Unlit(Color::Blue()), {100, 0, 5});  // only the second camera sees it
  renderer->GetOverlay().DrawRenderTexture(picture, {10, 10, 40, 40});
  Draw();
  EXPECT_EQ(picture->FramesDrawn(), 1u);
  ExpectColor(At(30, 30), Color::Blue());
  ExpectColor(At(80, 60), kSky);  // the main view does not see it
  // A material can show the picture in the world too (a screen in the scene).
  auto screenMat = Unlit(Color::White());
  screenMat->renderTexture = picture;
  Add(FacingQuad(1, 1), screenMat, {0, 0, 3});
  Draw();
  ExpectColor(At(80, 60), Color::Blue());
}

TEST_F(RenderGl, OverlayColoursClipsAndRoundedCorners) {
  Overlay& o = renderer->GetOverlay();
  o.FillRect({10, 10, 40, 40}, Color::Green(), 12);
  o.PushClip({100, 0, 20, 120});
  o.FillRect({90, 50, 60, 20}, Color::Red());
  o.PopClip();
  OverlayQuad q;
  q.rect = {10, 70, 40, 40};
  q.color = Color::White();
  q.borderWidth = 4;
  q.borderColor = Color::Black();
  o.Draw(q);
  Draw();
  ExpectColor(At(30, 30), Color::Green());
  ExpectColor(At(11, 11), kSky);  // cut off by the rounded corner
  ExpectColor(At(110, 60), Color::Red());
  ExpectColor(At(95, 60), kSky);   // left of the clip
  ExpectColor(At(130, 60), kSky);  // right of the clip
  ExpectColor(At(30, 90), Color::White());
  ExpectColor(At(11, 90), Color::Black());  // the border
}

TEST_F(RenderGl, PropsSharingMeshAndMaterialDrawTogether) {
  auto mesh = shapes::Box({0.5f, 0.5f, 0.5f}, Color::White());
  auto mat = MakeMaterial(Color::Hex(0xd08040));
  for (int i = 0; i < 200; ++i) Add(mesh, mat, {float(i % 20) - 10, float(i / 20) - 5, 20});
  for (int i = 0; i < 50; ++i) Add(mesh, mat, {0, 0, -20 - float(i)});  // behind the camera
  Draw();
  const RenderStats& st = renderer->Stats();
  EXPECT_EQ(st.meshesDrawn, 200);
  EXPECT_EQ(st.meshesCulled, 50);
  EXPECT_LE(st.drawCalls, 3);  // shadow pass and one instanced call
}

TEST_F(RenderGl, ParticlesDrawAsSoftDiscs) {
  EmitterSettings s;
  s.rateOverTime = 0;
  s.bursts = {{0, 1}};
  s.lifetimeMin = s.lifetimeMax = 10;
  s.speedMin = s.speedMax = 0;
  s.radius = 0;
  s.sizeMin = s.sizeMax = 2;
  s.lit = false;
  s.startColorA = s.startColorB = Color::White();
  SceneObject& o = world->CreateObject("puff");
  o.GetTransform().SetPosition({0, 0, 4});
  auto& e = o.AddComponent<ParticleEmitter>(s);
  Draw();
  ASSERT_EQ(e.ParticleCount(), 1);
  EXPECT_EQ(renderer->Stats().particles, 1);
  ExpectColor(At(80, 60), Color::White(), 25);  // a puff is shaded a little
  ExpectColor(At(2, 2), kSky);
  camera->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));  // looking away: culled
  Draw();
  EXPECT_EQ(renderer->Stats().particles, 0);
}

TEST_F(RenderGl, TransparentMaterialsFadeOverWhatIsBehind) {
  auto glass = Unlit(Color::Red());
  glass->transparent = true;
  glass->fade = 0.5f;
  Add(FacingQuad(2, 2), glass, {0, 0, 5});
  Draw();
  ExpectColor(At(80, 60), Color::Lerp(kSky, Color::Red(), 0.5f), 8);
  glass->fade = 0;
  Draw();
  ExpectColor(At(80, 60), kSky);
}

TEST_F(RenderGl, DebugLinesDrawForTheirTime) {
  renderer->Debug().AddLine({-5, 0, 5}, {5, 0, 5}, Color::Green(), 0.02f);  // a little over one frame
  Draw();
  ExpectColor(At(80, 60), Color::Green(), 40);
  Draw();
  ExpectColor(At(80, 60), Color::Green(), 40);
  Draw();
  ExpectColor(At(80, 60), kSky);
}

TEST_F(RenderGl, ResizingChangesTheFrame) {
  renderer->SetScreenSize(100, 50);
  Draw();
  EXPECT_EQ(frame.width, 100);
  EXPECT_EQ(frame.height, 50);
  EXPECT_EQ(renderer->GetOverlay().Size(), Vector2(100, 50));
}

}  // namespace

namespace {
// A large ground of 12,800 triangles with a colour pattern.
void BuildGround(MeshBuilder& b) {
  b.Grid({400, 400}, 80, [](int i, int j) { return (i + j) % 2 ? Color::Hex(0x40a040) : Color::Hex(0xc0c040); });
}
}  // namespace

// A large static mesh is split into parts so a view that sees a corner of it
// draws only that corner, and the picture is the same as drawing it whole.
TEST_F(RenderGl, ALargeMeshDrawsOnlyThePartsInView) {
  camera->GetTransform().SetPose({47, 20, 53}, Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()));
  MeshBuilder b;
  BuildGround(b);
  auto& whole = Add(b.Build(/*dynamic=*/true), Unlit(Color::White()), {0, 0, 0});  // dynamic: never split
  Draw();
  Bitmap reference = frame;
  long allTriangles = renderer->Stats().triangles;
  EXPECT_EQ(allTriangles, 80 * 80 * 2);

  world->Destroy(whole.Object());
  Add(b.Build(), Unlit(Color::White()), {0, 0, 0});
  Draw();
  EXPECT_LT(renderer->Stats().triangles * 10, allTriangles) << "the parts out of view were drawn";
  EXPECT_TRUE(frame.rgba == reference.rgba) << "the split mesh draws a different picture";

  camera->GetTransform().SetPose({0, 3, -195}, Quaternion::LookRotation(Vector3::Forward(), Vector3::Up()));
  Draw();  // along the whole ground: most of it is in view
  EXPECT_GT(renderer->Stats().triangles * 3, allTriangles);
}

// At a render scale below 1 the 3D picture is drawn smaller and scaled up to
// the window's size, while the overlay is drawn sharp at full size.
TEST_F(RenderGl, AScaledPictureFillsTheFrameAndTheOverlayStaysSharp) {
  GlRendererOptions ro;
  ro.msaaSamples = 0;
  ro.renderScale = 0.5f;
  ASSERT_NO_FATAL_FAILURE(UseRenderer(ro, PlainSky()));
  Add(FacingQuad(2, 2), Unlit(Color::Red()), {0, 0, 5});
  renderer->GetOverlay().FillRect({10, 10, 7, 7}, Color::Green());
  Draw();
  EXPECT_EQ(frame.width, 160);
  EXPECT_EQ(frame.height, 120);
  ExpectColor(At(80, 60), Color::Red());
  ExpectColor(At(150, 110), kSky);
  ExpectColor(At(16, 16), Color::Green());  // the overlay's own pixels, edge to edge
  ExpectColor(At(17, 16), kSky);
}

// The cheap fog (worked out at the vertices) gives the same fade as the fog
// worked out per pixel: from clear near the camera to the fog colour far away.
TEST_F(RenderGl, FogPerVertexFadesLikeFogPerPixel) {
  for (bool pixelFog : {true, false}) {
    GlRendererOptions ro;
    ro.msaaSamples = 0;
    ro.shadowMapSize = 0;
    ro.pixelFog = pixelFog;
    Environment env = PlainSky();
    env.fogColor = Color::White();
    env.fogStart = 8;
    env.fogEnd = 40;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(ro, env));
    if (pixelFog) {
      camera->GetTransform().SetPose({0, 2, 0}, Quaternion::LookRotation({0, -0.12f, 1}, Vector3::Up()));
      MeshBuilder b;
      b.Grid({40, 200}, 40, [](int, int) { return Color::Black(); });
      auto mat = MakeMaterial(Color::Black(), false);  // unlit black: the fog alone shows
      Add(b.Build(), mat, {0, 0, 100});
    }
    Draw();
    std::vector<Rgb> column;
    for (int y = 119; y >= 0; y -= 2) column.push_back(At(80, y));
    static std::vector<Rgb> perPixel;
    if (pixelFog) {
      perPixel = column;
      EXPECT_LT(column.front().Luma(), 40) << "near the camera the ground is clear";
      continue;
    }
    bool reachedFog = false;
    for (size_t i = 0; i < column.size(); ++i) {
      EXPECT_NEAR(column[i].Luma(), perPixel[i].Luma(), 12) << "row " << i;
      if (perPixel[i].Luma() > 200 && perPixel[i].r > 200) reachedFog = true;  // white fog, not the blue sky
    }
    EXPECT_TRUE(reachedFog) << "the far ground should be in the fog";
  }
}

// A renderer with a far mesh draws it where the camera is beyond its far
// distance, when the renderer's options ask for far meshes (low quality), and
// its own mesh otherwise.
TEST_F(RenderGl, FarMeshesStandInForDistantRenderersWhereAskedFor) {
  MeshRenderer& r = Add(FacingQuad(2, 2, Color::Red()), Unlit(Color::White()), {0, 0, 5});
  r.farMesh = FacingQuad(2, 2, Color::Green());
  r.farDistance = 3;
  for (bool far : {false, true}) {
    GlRendererOptions ro;
    ro.msaaSamples = 0;
    ro.farMeshes = far;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(ro, FarFog(PlainSky())));
    camera->GetTransform().SetPosition({0, 0, 0});  // 5 m away: beyond 3 m
    Draw();
    ExpectColor(At(80, 60), far ? Color::Green() : Color::Red());
    camera->GetTransform().SetPosition({0, 0, 3});  // 2 m away: near
    Draw();
    ExpectColor(At(80, 60), Color::Red());
    camera->GetTransform().SetPosition({0, 0, 0});
  }
}
