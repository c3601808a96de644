// A real window and the OpenGL renderer, under a virtual X display when there is no display:
// a small lit scene with 2D on top is drawn, read back and checked at known places.
//
// Without DISPLAY the test runs itself again under `xvfb-run -a` (Mesa's software renderer)
// and passes or fails with that run; with neither a display nor xvfb-run it is skipped.
// CANTOSS_SCREENSHOT_DIR=folder keeps the picture as headful_scene.png for a look.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/render/WorldQuads.h"
#include "support/EngineFixture.h"
#include "support/Headful.h"

namespace cantoss {
namespace {

using testing::HaveDisplay;
using testing::Picture;
using testing::Pixel;
using testing::HaveXvfbRun;
using testing::Near;
using testing::RerunUnderXvfb;


render::Material* AddMaterial(const std::string& path, const std::string& shader, Color color, bool transparent = false) {
  auto m = std::make_unique<render::Material>();
  m->shader = shader;
  m->color = color;
  m->transparent = transparent;
  render::Material* raw = m.get();
  Resources::AddAsset(path, std::move(m));
  return raw;
}

class HeadfulRender : public testing::EngineTest {};

// The scene: a grey floor, a red outlined cube on the left, a green sphere in the middle, a
// blue capsule on the right, a yellow cylinder behind, a half-transparent white quad up in
// the sky, a world label, and two billboards; 2D on top.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -7], "rotation": [20, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
                   "backgroundColor": [0.1, 0.2, 0.4, 1]}]},
  {"name": "Sun", "rotation": [50, -30, 0],
   "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.0}]},
  {"name": "Lighting", "components": [{"type": "SceneRenderSettings", "ambientLight": [0.3, 0.3, 0.35]}]},
  {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Plane"},
                                   {"type": "MeshRenderer", "material": "test/grey.json"}]},
  {"name": "Cube", "position": [-1.4, 0.5, 0], "rotation": [0, 30, 0],
   "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "material": "test/red.json"}]},
  {"name": "Sphere", "position": [0, 0.5, 0],
   "components": [{"type": "MeshFilter", "mesh": "Sphere"}, {"type": "MeshRenderer", "material": "test/green.json"}]},
  {"name": "Capsule", "position": [1.4, 1, 0],
   "components": [{"type": "MeshFilter", "mesh": "Capsule"}, {"type": "MeshRenderer", "material": "test/blue.json"}]},
  {"name": "Cylinder", "position": [0, 1, 3],
   "components": [{"type": "MeshFilter", "mesh": "Cylinder"}, {"type": "MeshRenderer", "material": "test/yellow.json"}]},
  {"name": "Glass", "position": [-1.2, 3.8, 0], "scale": [1.2, 1.2, 1.2],
   "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": "test/glass.json"}]},
  {"name": "Hidden", "position": [1.2, 3.8, 0], "scale": [1.2, 1.2, 1.2],
   "components": [{"type": "MeshFilter", "mesh": "Quad"},
                  {"type": "MeshRenderer", "enabled": false, "material": "test/red.json"}]},
  {"name": "Label", "position": [0, 2.6, 0],
   "components": [{"type": "TextMesh", "text": "CANTOSS $120", "characterSize": 0.3, "anchor": "MiddleCenter",
                   "alignment": "Center", "color": [1, 1, 1, 1]}]}
]})";

TEST_F(HeadfulRender, TestSceneShowsKnownColoursAtKnownPlaces) {
  CANTOSS_RUN_UNDER_A_DISPLAY();

  std::string error;
  render::WindowOptions options;
  options.title = "cantoss render test";
  std::unique_ptr<render::Window> window = render::Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  // The default window has the phone's shape: the picture is the whole window.
  ASSERT_EQ(render::Screen::width(), window->width());
  ASSERT_EQ(render::Screen::height(), window->height());
  ASSERT_EQ(window->viewport(), render::FitViewport(window->width(), window->height()));

  AddMaterial("test/grey.json", "Standard", Color(0.6f, 0.6f, 0.6f));
  render::Material* red = AddMaterial("test/red.json", "Outline", Color(0.9f, 0.1f, 0.1f));
  red->SetFloat("_OutlineWidth", 0.04f);
  red->SetColor("_OutlineColor", Color::black());
  AddMaterial("test/green.json", "Standard", Color(0.1f, 0.8f, 0.2f));
  AddMaterial("test/blue.json", "Standard", Color(0.15f, 0.3f, 0.95f));
  AddMaterial("test/yellow.json", "Standard", Color(1.0f, 0.85f, 0.1f));
  AddMaterial("test/glass.json", "Unlit", Color(1, 1, 1, 0.5f), true);
  LoadScene(kScene);

  const float w = float(render::Screen::width()), h = float(render::Screen::height());
  // One frame through the whole loop, with 2D and world quads submitted before it renders.
  struct Overlay : EngineSystem {
    float w, h;
    int order() const override { return render::RenderSystem::kOrder - 1; }
    void OnRender() override {
      auto& canvas = render::Canvas2D::Get();
      canvas.DrawRect(Rect(20, 20, 100, 60), Color::magenta());
      canvas.PushClipRect(Rect(w - 120, 20, 50, 50));
      canvas.DrawRect(Rect(w - 140, 0, 120, 120), Color::cyan());
      canvas.PopClipRect();
      // Drawn first but on a higher layer: ends up over the white bar below.
      canvas.SetLayer(1);
      canvas.DrawRect(Rect(200, 20, 40, 40), Color(0, 0, 0, 1));
      canvas.SetLayer(0);
      canvas.DrawRect(Rect(180, 30, 120, 20), Color::white());
      if (auto font = render::Font::Default()) {
        auto layout = font->LayOut("Score 42", 1.0f);
        for (auto& g : layout.glyphs) g.screen.SetPosition(g.screen.position() + Vector2(20, 150));
        canvas.DrawGlyphs(layout.glyphs, font->atlas(), Color::white());
      }
      render::Billboard spark;
      spark.center = Vector3(1.2f, 3.8f, -1.0f);
      spark.size = Vector2(0.6f, 0.6f);
      spark.color = Color(1, 0.5f, 0, 1);
      render::WorldQuads::Get().DrawBillboard(spark);
    }
  };
  auto& overlay = engine().GetSystem<Overlay>();
  overlay.w = w;
  overlay.h = h;

  render::HostOptions host;
  host.frames = 3;
  host.fixedStep = true;
  host.unlimited = true;
  std::string shot = dataDir().File("scene.png");
  if (const char* keep = std::getenv("CANTOSS_SCREENSHOT_DIR")) shot = std::string(keep) + "/headful_scene.png";
  host.screenshot = shot;
  ASSERT_EQ(render::RunWindowLoop(engine(), *window, host), 0);
  EXPECT_EQ(render::RenderSystem::Get().framesDrawn(), 3);
  ASSERT_TRUE(std::filesystem::exists(shot));
  ASSERT_GT(std::filesystem::file_size(shot), 1000u);

  std::vector<uint8_t> rgba;
  int pw = 0, ph = 0;
  ASSERT_TRUE(window->ReadPixels(rgba, pw, ph));
  ASSERT_EQ(pw, render::Screen::width());
  ASSERT_EQ(ph, render::Screen::height());
  const Picture pic(std::move(rgba), pw, ph);
  render::Camera* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto at = [&](Vector3 world) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    return pic.At(s.x, s.y);
  };

  // The clear colour, in the sky's top corner.
  EXPECT_TRUE(Near(pic.At(5, h - 5), {26, 51, 102}, 1));

  // Each lit body shows its own hue where it stands.
  const Pixel cube = at({-1.4f, 0.5f, 0});
  EXPECT_GT(cube.r, 2 * cube.g);
  EXPECT_GT(cube.r, 2 * cube.b);
  const Pixel sphere = at({0, 0.5f, -0.4f});
  EXPECT_GT(sphere.g, 2 * sphere.r);
  EXPECT_GT(sphere.g, sphere.b);
  const Pixel capsule = at({1.4f, 1.0f, -0.4f});
  EXPECT_GT(capsule.b, 2 * capsule.r);
  const Pixel cylinder = at({0, 1.8f, 2.6f});
  EXPECT_GT(cylinder.r, 100);
  EXPECT_GT(cylinder.g, 100);
  EXPECT_LT(cylinder.b, cylinder.r / 2);
  const Pixel floor = at({-1.5f, 0, -2.5f});
  EXPECT_NEAR(floor.r, floor.g, 2);
  EXPECT_GT(floor.r, 40);

  // The half-transparent white quad over the background: half of each.
  EXPECT_TRUE(Near(at({-1.2f, 3.8f, 0}), {(26 + 255) / 2, (51 + 255) / 2, (102 + 255) / 2}, 3));
  // A disabled renderer draws nothing; the billboard in front of it is orange.
  const Pixel spark = at({1.2f, 3.8f, -1.0f});
  EXPECT_TRUE(Near(spark, {255, 128, 0}, 2));
  EXPECT_TRUE(Near(at({1.2f, 3.3f, 0}), {26, 51, 102}, 1));

  // The world label: bright pixels around its centre.
  int bright = 0;
  const Vector3 label = cam->WorldToScreenPoint({0, 2.6f, 0});
  for (int dx = -150; dx <= 150; ++dx) {
    const Pixel p = pic.At(label.x + float(dx), label.y);
    if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
  }
  EXPECT_GT(bright, 10);

  // 2D on top: a solid rect, a rect cut to its clip, layers over submission order.
  EXPECT_TRUE(Near(pic.At(70, 50), {255, 0, 255}, 0));
  EXPECT_TRUE(Near(pic.At(w - 95, 45), {0, 255, 255}, 0));
  EXPECT_FALSE(Near(pic.At(w - 130, 45), {0, 255, 255}, 10));
  EXPECT_FALSE(Near(pic.At(w - 95, 100), {0, 255, 255}, 10));
  EXPECT_TRUE(Near(pic.At(220, 40), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(pic.At(190, 40), {255, 255, 255}, 0));
  int text = 0;
  for (int x = 20; x < 200; ++x) {
    for (int y = 140; y < 200; ++y) {
      const Pixel p = pic.At(float(x), float(y));
      if (p.r > 200 && p.g > 200 && p.b > 200) ++text;
    }
  }
  EXPECT_GT(text, 50);
}

TEST_F(HeadfulRender, AWideWindowShowsThePortraitPictureWholeBetweenBars) {
  CANTOSS_RUN_UNDER_A_DISPLAY();
  std::string error;
  render::WindowOptions options;
  options.title = "cantoss viewport test";
  options.width = 1000;
  options.height = 600;
  std::unique_ptr<render::Window> window = render::Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  // Cameras, the UI and pointers see the 9:16 picture, not the window.
  const render::ViewportRect vp = window->viewport();
  EXPECT_EQ(vp, render::FitViewport(window->width(), window->height()));
  EXPECT_EQ(vp.height, window->height());
  EXPECT_LT(vp.width, window->width());
  EXPECT_GT(vp.x, 0);
  EXPECT_EQ(render::Screen::width(), vp.width);
  EXPECT_EQ(render::Screen::height(), vp.height);

  LoadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
    "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.2, 0.4, 1]}]}]})");
  EXPECT_EQ(render::Camera::main()->pixelWidth(), vp.width);
  render::HostOptions host;
  host.frames = 2;
  host.fixedStep = true;
  host.unlimited = true;
  ASSERT_EQ(render::RunWindowLoop(engine(), *window, host), 0);
  std::vector<uint8_t> rgba;
  int pw = 0, ph = 0;
  ASSERT_TRUE(window->ReadPixels(rgba, pw, ph));
  EXPECT_EQ(pw, vp.width);
  EXPECT_EQ(ph, vp.height);
  const Picture pic(std::move(rgba), pw, ph);
  EXPECT_TRUE(Near(pic.At(2, 2), {26, 51, 102}, 1)) << "the picture is drawn to its own corners";
}

}  // namespace
}  // namespace cantoss
