// The UI drawn by the real OpenGL renderer in a window, over a 3D scene: a panel, a label, a
// sprite and a circular progress image are read back from the screen and checked.
//
// Without DISPLAY the test runs itself again under `xvfb-run -a` (Mesa's software renderer);
// with neither it is skipped. CANTOSS_SCREENSHOT_DIR=folder keeps the picture as ui_scene.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "support/Headful.h"

namespace cantoss {
namespace {

using testing::HaveDisplay;
using testing::Picture;
using testing::Pixel;
using testing::RerunUnderXvfb;

bool Close(Pixel p, Pixel want, int tolerance) { return static_cast<bool>(testing::Near(p, want, tolerance)); }

Rect WorldRect(ui::RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

class UiScreenshot : public testing::EngineTest {};

// A red cube fills the middle of the view; the UI covers part of it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -4],
   "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.2, 0.4, 1]}]},
  {"name": "Cube", "scale": [3, 3, 3],
   "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "material": "test/red.json"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0.1, 0.35], "anchorMax": [0.9, 0.65], "sizeDelta": [0, 0]},
      {"type": "Image", "sprite": "rounded_panel", "imageType": "Sliced", "color": "#203040FF"}],
     "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.55], "anchorMax": [1, 1], "sizeDelta": [-60, 0]},
        {"type": "TextLabel", "text": "CASH $1234", "font": "fonts/OdudaBold.json", "fontSize": 120,
         "alignment": 514, "color": [1, 1, 1, 1]}]},
      {"name": "Coin", "components": [
        {"type": "RectTransform", "anchorMin": [0.25, 0.25], "anchorMax": [0.25, 0.25], "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "coin"}]},
      {"name": "Progress", "components": [
        {"type": "RectTransform", "anchorMin": [0.75, 0.25], "anchorMax": [0.75, 0.25], "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "circle", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
         "fillAmount": 0.25, "color": [0.2, 0.9, 0.3, 1]}]}]}]}
]})";

TEST_F(UiScreenshot, PanelLabelAndImagesAreDrawnOverTheScene) {
  CANTOSS_RUN_UNDER_A_DISPLAY();
  std::string error;
  render::WindowOptions options;
  options.title = "cantoss ui test";
  std::unique_ptr<render::Window> window = render::Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;

  auto red = std::make_unique<render::Material>();
  red->shader = "Unlit";
  red->color = Color(0.9f, 0.1f, 0.1f);
  Resources::AddAsset("test/red.json", std::move(red));
  LoadScene(kScene);

  render::HostOptions host;
  host.frames = 3;
  host.fixedStep = true;
  host.unlimited = true;
  std::string shot = dataDir().File("ui.png");
  if (const char* keep = std::getenv("CANTOSS_SCREENSHOT_DIR")) shot = std::string(keep) + "/ui_scene.png";
  host.screenshot = shot;
  ASSERT_EQ(render::RunWindowLoop(engine(), *window, host), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));

  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(window->ReadPixels(rgba, w, h));
  const Picture pic(std::move(rgba), w, h);
  auto rectOf = [&](const char* name) { return WorldRect(*ui::RectTransform::Of(*engine().Find(name))); };
  const Rect panel = rectOf("Panel"), title = rectOf("Title"), coin = rectOf("Coin"), progress = rectOf("Progress");
  const Pixel panelColour{0x20, 0x30, 0x40};

  // The 3D cube shows beside the panel, and the panel covers it where they overlap.
  const Pixel cube = pic.At(static_cast<float>(w) * 0.5f, panel.yMax() + 20);
  EXPECT_GT(cube.r, 150);
  EXPECT_LT(cube.g, 60);
  EXPECT_TRUE(Close(pic.At(panel.xMin() + 40, panel.center().y), panelColour, 3));
  EXPECT_TRUE(Close(pic.At(panel.center().x, panel.yMin() + 10), panelColour, 3));

  // The label: white glyphs over the panel, neither nothing nor a filled box.
  const float white = pic.Share(title, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  const float background = pic.Share(title, [&](Pixel p) { return Close(p, panelColour, 3); });
  EXPECT_GT(white, 0.05f);
  EXPECT_LT(white, 0.6f);
  EXPECT_GT(background, 0.3f);

  // The coin sprite: gold between its dollar sign and its inner ring, the panel in the
  // corners of its rect.
  const Pixel gold = pic.At(coin.center().x + coin.width * 0.28f, coin.center().y);
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.g, 140);
  EXPECT_LT(gold.b, 100);
  EXPECT_TRUE(Close(pic.At(coin.xMin() + 2, coin.yMin() + 2), panelColour, 3));

  // A quarter of the circle, from the top clockwise: only the top-right quarter is green.
  const Pixel filled = pic.At(progress.center().x + progress.width * 0.2f, progress.center().y + progress.height * 0.2f);
  EXPECT_TRUE(Close(filled, {51, 230, 77}, 4));
  for (const Vector2 d : {Vector2(-0.2f, 0.2f), Vector2(-0.2f, -0.2f), Vector2(0.2f, -0.2f)}) {
    EXPECT_TRUE(Close(pic.At(progress.center().x + progress.width * d.x, progress.center().y + progress.height * d.y),
                      panelColour, 3));
  }
}

}  // namespace
}  // namespace cantoss
