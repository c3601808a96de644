// Particles in a real window (under xvfb-run when there is no display): a red dot and a coin
// burst in the world, a green dot over a blue panel and a coin burst on the canvas; the
// frame is read back and checked where each should show.
//
// CANTOSS_SCREENSHOT_DIR=folder keeps the picture as particles.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StillSystem.h"
#include "platform/engine/Resources.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/Headful.h"

namespace cantoss::particles {
namespace {

using testing::Near;
using testing::Picture;
using testing::Pixel;

class ParticleHeadfulTest : public testing::EngineTest {};

// The camera looks along +z from 1 m up over a lit floor; the canvas is laid out for a
// screen twice the window's size, so one canvas unit is half a pixel.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
                   "backgroundColor": [0.1, 0.2, 0.4, 1]}]},
  {"name": "Sun", "rotation": [50, -30, 0],
   "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.0}]},
  {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Plane"}, {"type": "MeshRenderer"}]},
  {"id": "canvas", "name": "Canvas",
   "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1080, 1920]}],
   "children": [{"name": "Panel",
     "components": [{"type": "RectTransform", "anchoredPosition": [-200, -500], "sizeDelta": [100, 100]},
                    {"type": "Image", "color": [0, 0, 1, 1]}]}]}
]})";

ParticleSystem& StillSystem(const char* name, Transform* parent) { return MakeStillSystem(name, parent, 5.0f); }

bool Gold(Pixel p) { return p.r > 150 && p.g > 90 && p.b < 90 && p.r > p.g; }

TEST_F(ParticleHeadfulTest, BurstsShowTheirColoursWhereTheyPlay) {
  CANTOSS_RUN_UNDER_A_DISPLAY();
  std::string error;
  render::WindowOptions options;
  options.title = "cantoss particles test";
  std::unique_ptr<render::Window> window = render::Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_EQ(render::Screen::width(), 540);
  LoadScene(kScene);
  GameObject* canvasObject = engine().Find("Canvas");
  ASSERT_NE(canvasObject, nullptr);
  Transform* canvas = &canvasObject->transform();

  // A red dot half a metre wide up in the sky, left of the middle.
  ParticleSystem& red = StillSystem("RedDot", nullptr);
  EmitParams at;
  at.position = Vector3(-1, 1.5f, 0);
  at.startSize = 0.5f;
  at.startColor = Color(1, 0, 0, 1);
  red.Emit(at, 1);
  // The game's coin burst over the floor, right of the middle.
  Template* coins = Resources::LoadTemplate("templates/economy/coins_particles.json", &error);
  ASSERT_NE(coins, nullptr) << error;
  GameObject* worldBurst = Instantiate(*coins);
  worldBurst->transform().SetPosition(Vector3(1, 0.5f, 0));
  worldBurst->GetComponent<ParticleSystem>()->Emit(15);

  // A green dot of 60 units (30 pixels) in the middle of the 50-pixel blue panel at
  // (170, 230), and the game's canvas coin burst at (400, 700).
  ParticleSystem& green = StillSystem("GreenDot", canvas);
  green.transform().SetLocalPosition(Vector3(-200, -500, 0));
  green.startSize = 60.0f;
  green.startColor = Color(0, 1, 0, 1);
  green.Emit(1);
  Template* uiCoins = Resources::LoadTemplate("templates/economy/coins_particles_ui.json", &error);
  ASSERT_NE(uiCoins, nullptr) << error;
  GameObject* uiBurst = Instantiate(*uiCoins, canvas);
  uiBurst->transform().SetPosition(Vector3(400, 700, 0));
  uiBurst->GetComponent<ParticleSystem>()->Emit(15);

  render::HostOptions host;
  host.frames = 3;
  host.fixedStep = true;
  host.unlimited = true;
  std::string shot = dataDir().File("particles.png");
  if (const char* keep = std::getenv("CANTOSS_SCREENSHOT_DIR")) shot = std::string(keep) + "/particles.png";
  host.screenshot = shot;
  ASSERT_EQ(render::RunWindowLoop(engine(), *window, host), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));

  std::vector<uint8_t> rgba;
  int pw = 0, ph = 0;
  ASSERT_TRUE(window->ReadPixels(rgba, pw, ph));
  const Picture pic(std::move(rgba), pw, ph);
  render::Camera* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto screen = [&](Vector3 world) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
  };
  const Pixel sky{26, 51, 102};

  // The world dot: solid red in its middle, the sky a little past its edge.
  const Vector2 dot = screen({-1, 1.5f, 0});
  EXPECT_TRUE(Near(pic.At(dot.x, dot.y), {255, 0, 0}, 2));
  const Vector2 pastDot = screen({-1 + 0.35f, 1.5f, 0});
  EXPECT_TRUE(Near(pic.At(pastDot.x, pastDot.y), sky, 1));

  // The world coins: gold around where they burst, none up in the sky.
  const Vector2 lo = screen({1 - 0.4f, 0.1f, 0}), hi = screen({1 + 0.4f, 0.9f, 0});
  EXPECT_GT(pic.Share(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), Gold), 0.05f);
  const Vector2 skyLo = screen({-0.5f, 2.2f, 0}), skyHi = screen({0.5f, 2.8f, 0});
  EXPECT_EQ(pic.Share(Rect::MinMaxRect(skyLo.x, skyLo.y, skyHi.x, skyHi.y), Gold), 0.0f);

  // The canvas dot over its panel: green in the middle, the blue panel around it, then
  // the scene; 30 pixels wide, not 60.
  EXPECT_TRUE(Near(pic.At(170, 230), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(pic.At(170 + 20, 230), {0, 0, 255}, 2));
  EXPECT_TRUE(Near(pic.At(170 - 20, 230 + 20), {0, 0, 255}, 2));
  EXPECT_FALSE(Near(pic.At(170 + 40, 230), {0, 0, 255}, 60));

  // The canvas coins: gold around (400, 700), where the floor and the sky are not.
  EXPECT_GT(pic.Share(Rect(400 - 60, 700 - 40, 120, 120), Gold), 0.05f);
  EXPECT_EQ(pic.Share(Rect(40, 850, 100, 80), Gold), 0.0f);
}

}  // namespace
}  // namespace cantoss::particles
