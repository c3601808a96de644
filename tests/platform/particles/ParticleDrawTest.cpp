// What the particle drawing puts into the renderer's lists: billboards for systems in the
// world, screen quads in the canvas's layer for systems under a UI Canvas, and nothing for
// systems that are switched off, cleared or hidden. Headless: the null renderer keeps each
// frame's lists as lastFrame().
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StillSystem.h"
#include "platform/engine/Resources.h"
#include "platform/particles/ParticleRenderSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace cantoss::particles {
namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  // A NaN distance fails this comparison, so broken positions are reported as not near.
  if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}
::testing::AssertionResult Near(Vector2 a, Vector2 b, float tolerance = 1e-2f) {
  // Borrows the 3D check with z at 0. The default tolerance is ten times looser, as these are
  // mostly screen pixels.
  return Near(Vector3(a.x, a.y, 0), Vector3(b.x, b.y, 0), tolerance);
}

ui::Sprite* Coin() {
  ui::SpriteAtlas* atlas = ui::SpriteAtlas::Default();
  // Null when there is no default atlas; the tests assert on the result before using it.
  return atlas != nullptr ? atlas->GetSprite("coin") : nullptr;
}

// One particle system's quads in a drawn 2D list: the vertices of every command with its
// texture, in draw order, with the layer of each.
struct Quads2D {
  std::vector<render::Vertex2D> vertices;
  // Entry i belongs to vertices 6 * i to 6 * i + 5.
  std::vector<int> layers;  // one per quad
};
// Picks out quads by texture, so a system is only told apart from other drawing if nothing else in
// the frame uses its texture. A quad is two triangles of three vertices: a command with 18
// vertices adds all 18 and repeats its layer three times.
Quads2D QuadsWithTexture(const render::Canvas2D::Frame& frame, render::TextureId texture) {
  Quads2D out;
  for (const render::DrawCommand2D& c : frame.commands) {
    if (c.texture != texture) continue;
    for (uint32_t i = 0; i < c.vertexCount; ++i) out.vertices.push_back(frame.vertices[c.firstVertex + i]);
    for (uint32_t i = 0; i < c.vertexCount / 6; ++i) out.layers.push_back(c.layer);
  }
  return out;
}

class ParticleDrawTest : public testing::EngineTest {
 protected:
  ParticleSystem& MakeSystem(const char* name, Transform* parent = nullptr) {
    return MakeStillSystem(name, parent, 5.0f);
  }

  // A root canvas; on the headless 1080 x 1920 screen its scale is 1080 / reference width.
  ui::Canvas& MakeCanvas(const char* name, int sortingOrder, Vector2 reference = {1080, 1920}) {
    GameObject& go = GameObject::Create(name);
    // The object stays off while the canvas is added and filled in, so the canvas first becomes
    // active with its sorting order and reference resolution already set.
    go.SetActive(false);
    ui::RectTransform::Require(go);
    auto& canvas = go.AddComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = reference;
    go.SetActive(true);
    return canvas;
  }

  // These return references to the renderer's own record of the last frame, so fetch them after
  // the step whose drawing is to be checked.
  const render::WorldQuads::Frame& WorldFrame() { return render::WorldQuads::Get().lastFrame(); }
  const render::Canvas2D::Frame& CanvasFrame() { return render::Canvas2D::Get().lastFrame(); }
};

TEST_F(ParticleDrawTest, WorldParticlesAreBillboardsWhereTheParticlesAreWithTheirLook) {
  struct Case {
    const char* name;
    SimulationSpace space;
    Vector3 expected;  // after the object moved by (0, 0, 4) since the emission
  };
  // The emit position is a world position in both spaces. Emitted at (1, 2, 3) from an object at
  // (-2, 0, 1), a local particle keeps the offset (3, 2, 2); once the object is at (-2, 0, 5) that
  // offset lands on (1, 2, 7).
  const Case cases[] = {
      {"world space stays where it was emitted", SimulationSpace::World, {1, 2, 3}},
      {"local space moves with the object", SimulationSpace::Local, {1, 2, 7}},
  };
  ui::Sprite* coin = Coin();
  ASSERT_NE(coin, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& ps = MakeSystem("Sparks");
    ps.gameObject().SetLayer(5);
    ps.transform().SetPosition(Vector3(-2, 0, 1));
    ps.simulationSpace = c.space;
    ps.sprite = Ref<ui::Sprite>(coin);
    // The rotation comes from the system while size and colour come from the emit parameters
    // below, so the billboards must combine both sources.
    ps.startRotation = 30.0f;
    EmitParams at;
    at.position = Vector3(1, 2, 3);
    at.startSize = 0.25f;
    at.startColor = Color(1, 0.5f, 0, 0.75f);
    ps.Emit(at, 2);
    // The move comes after the emission and before the frame is drawn; otherwise both spaces would
    // give the same place.
    ps.transform().SetPosition(Vector3(-2, 0, 5));
    engine().Step();

    const std::vector<render::Billboard>& drawn = WorldFrame().billboards;
    ASSERT_EQ(drawn.size(), 2u);
    for (const render::Billboard& b : drawn) {
      EXPECT_TRUE(Near(b.center, c.expected));
      EXPECT_EQ(b.size, Vector2(0.25f, 0.25f));
      EXPECT_FLOAT_EQ(b.rotation, 30.0f);
      EXPECT_EQ(b.color, Color(1, 0.5f, 0, 0.75f));
      EXPECT_EQ(b.texture, coin->texture());
      EXPECT_EQ(b.uv, coin->uv());
      EXPECT_EQ(b.layer, 5);
    }
    // The system goes before the next case, whose count of two billboards would otherwise include
    // these.
    Destroy(&ps.gameObject());
    engine().Step();
  }
}

TEST_F(ParticleDrawTest, WithoutASpriteParticlesShowASoftRoundDot) {
  ParticleSystem& ps = MakeSystem("Dots");
  ps.Emit(1);
  engine().Step();
  ASSERT_EQ(WorldFrame().billboards.size(), 1u);
  // The id is copied because the list it comes from is replaced by the next frame.
  const render::TextureId dot = WorldFrame().billboards[0].texture;
  EXPECT_EQ(dot, ParticleRenderSystem::DefaultTexture());
  EXPECT_EQ(WorldFrame().billboards[0].uv, Rect(0, 0, 1, 1));

  const auto info = render::Textures::Info(dot);
  ASSERT_TRUE(info.has_value());
  // The helpers below step four bytes a pixel with alpha last, which holds only for this format.
  ASSERT_EQ(info->format, render::TextureFormat::RGBA8);
  const std::vector<uint8_t>& px = *render::Textures::Pixels(dot);
  auto alphaAt = [&](int x, int y) { return px[static_cast<size_t>((y * info->width + x) * 4 + 3)]; };
  // White is required of clear pixels too, as the check of the corner shows: filtering mixes
  // neighbouring texels, and a dark colour there could tint the soft edge.
  auto rgbAt = [&](int x, int y) {
    const size_t i = static_cast<size_t>((y * info->width + x) * 4);
    return px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
  };
  const int mid = info->width / 2;
  EXPECT_EQ(alphaAt(mid, mid), 255);  // solid middle
  EXPECT_EQ(alphaAt(0, 0), 0);        // clear corners: round, not square
  EXPECT_EQ(alphaAt(mid, 0), 0);      // clear at the rim
  // Three quarters of the way from the middle to the rim: in a texture 64 wide, x = 32 + 24 = 56.
  const int between = alphaAt(mid + info->width * 3 / 8, mid);
  EXPECT_GT(between, 0);              // and soft in between
  EXPECT_LT(between, 255);
  EXPECT_TRUE(rgbAt(0, 0) && rgbAt(mid, mid));  // white: the particle colour tints it

  // Destroyed by someone else: the next frame draws a dot made again, not a dead id.
  render::Textures::Destroy(dot);
  engine().Step();
  // The particle emitted at the start is still alive, so one billboard is expected again, now with
  // a live texture.
  ASSERT_EQ(WorldFrame().billboards.size(), 1u);
  EXPECT_TRUE(render::Textures::Info(WorldFrame().billboards[0].texture).has_value());
}

TEST_F(ParticleDrawTest, UiParticlesAreScreenQuadsInTheirCanvasLayerAndSpace) {
  struct Case {
    const char* name;
    Vector2 reference;  // of the canvas; the screen is 1080 x 1920
    float rotation;     // degrees
    Vector2 centre;     // expected, screen pixels
    float side;         // expected, screen pixels
  };
  // The canvas sits at the middle of the screen (540, 960); the emitter 100 x 50 units
  // from it; particles are 40 units.
  const Case cases[] = {
      {"one pixel a unit", {1080, 1920}, 0, {640, 1010}, 40},
      {"two pixels a unit", {540, 960}, 0, {740, 1060}, 80},
      {"turned a quarter counter-clockwise", {1080, 1920}, 90, {640, 1010}, 40},
  };
  ui::Sprite* coin = Coin();
  ASSERT_NE(coin, nullptr);
  // The UI draws into the headless canvas only when asked to.
  ui::UiSystem::Get().drawWithoutWindow = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scale is 1080 / reference width. For 540 it is 2, so the offset (100, 50) becomes (200,
    // 100) pixels, the centre (740, 1060) and the side 80.
    ui::Canvas& canvas = MakeCanvas("Hud", 7, c.reference);
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    ui::RectTransform::Require(panel);
    panel.AddComponent<ui::Image>().color = Color::blue();
    // The popup is made before the coins, so its place after them in the draw list cannot come
    // from the order of creation; it has to come from the sorting order, 9 against 7.
    ui::Canvas& above = MakeCanvas("Popup", 9);
    GameObject& popup = GameObject::Create("Dim", &above.transform());
    ui::RectTransform::Require(popup);
    popup.AddComponent<ui::Image>().color = Color(0, 0, 0, 0.5f);

    ParticleSystem& ps = MakeSystem("Coins", &canvas.transform());
    // Given in canvas units from the canvas's middle, not in pixels.
    ps.transform().SetLocalPosition(Vector3(100, 50, 0));
    ps.sprite = Ref<ui::Sprite>(coin);
    ps.startSize = 40.0f;
    ps.startRotation = c.rotation;
    ps.startColor = Color(1, 1, 0, 1);
    ps.Emit(3);
    engine().Step();

    const Quads2D q = QuadsWithTexture(CanvasFrame(), coin->texture());
    ASSERT_EQ(q.vertices.size(), 3u * 6u);
    for (int layer : q.layers) EXPECT_EQ(layer, 7);
    // With a side of 40, h is 20. A quarter turn counter-clockwise takes (x, y) to (-y, x), so the
    // corner (-20, -20) moves to (20, -20).
    const float h = c.side * 0.5f;
    // The corner that takes the texture's bottom-left, after the turn.
    const Vector2 bottomLeft = c.rotation == 0 ? Vector2(-h, -h) : Vector2(h, -h);
    // The first and third vertices of a quad are opposite corners, so their midpoint is its centre
    // and their distance is the diagonal, the side times the square root of 2: 56.57 pixels for a
    // side of 40.
    for (size_t i = 0; i < q.vertices.size(); i += 6) {
      const render::Vertex2D& v0 = q.vertices[i];
      const render::Vertex2D& v2 = q.vertices[i + 2];
      EXPECT_TRUE(Near((v0.position + v2.position) * 0.5f, c.centre));
      EXPECT_TRUE(Near(v0.position, c.centre + bottomLeft));
      EXPECT_NEAR(Vector2::Distance(v0.position, v2.position), c.side * 1.41421356f, 0.05f);
      // The bottom-left corner takes yMax because texture rows count down from the top while
      // screen y grows upwards. Swapping the two would draw the coin upside down.
      EXPECT_EQ(v0.uv, Vector2(coin->uv().xMin(), coin->uv().yMax()));
      EXPECT_EQ(v2.uv, Vector2(coin->uv().xMax(), coin->uv().yMin()));
      EXPECT_EQ(v0.color, Color(1, 1, 0, 1));
    }

    // Over their own canvas's graphics, under the canvas sorted above.
    const std::vector<render::DrawCommand2D>& order = CanvasFrame().commands;
    // -1 stands for not found. The three checks after the loop work together: with the panel at 0
    // or more and each index greater than the one before, all three commands must have been found.
    int panelAt = -1, coinsAt = -1, popupAt = -1;
    for (size_t i = 0; i < order.size(); ++i) {
      // The coins are known by their texture; the panel and the dimmer carry no sprite and are
      // known by the colour of their first vertex.
      const render::Vertex2D& first = CanvasFrame().vertices[order[i].firstVertex];
      if (order[i].texture == coin->texture()) coinsAt = static_cast<int>(i);
      else if (first.color == Color::blue()) panelAt = static_cast<int>(i);
      else if (first.color == Color(0, 0, 0, 0.5f)) popupAt = static_cast<int>(i);
    }
    EXPECT_LT(panelAt, coinsAt);
    EXPECT_LT(coinsAt, popupAt);
    EXPECT_GE(panelAt, 0);

    // Both canvases go before the next case, so that it finds only its own three coins.
    Destroy(&canvas.gameObject());
    Destroy(&above.gameObject());
    engine().Step();
  }
}

TEST_F(ParticleDrawTest, CanvasGroupsAboveFadeUiParticles) {
  ui::Canvas& canvas = MakeCanvas("Hud", 0);
  auto& group = canvas.gameObject().AddComponent<ui::CanvasGroup>();
  // The alphas of all groups above the system multiply, along with the particle's own: 0.5 * 0.5 *
  // 0.8 = 0.2. A system that looked only at the nearest group would give 0.4.
  group.alpha = 0.5f;
  GameObject& window = GameObject::Create("Window", &canvas.transform());
  window.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  ParticleSystem& ps = MakeSystem("Coins", &window.transform());
  ps.startColor = Color(1, 1, 1, 0.8f);
  ps.Emit(1);
  engine().Step();
  // The system has no sprite, so its quads are found by the default dot texture.
  const Quads2D q = QuadsWithTexture(CanvasFrame(), ParticleRenderSystem::DefaultTexture());
  ASSERT_EQ(q.vertices.size(), 6u);
  EXPECT_FLOAT_EQ(q.vertices[0].color.a, 0.8f * 0.25f);
}

TEST_F(ParticleDrawTest, SystemsThatAreOffClearedOrHiddenDrawNothing) {
  struct Case {
    const char* name;
    bool underCanvas;
    // Applied after the system has been seen drawing; it gets both objects because some cases hide
    // the canvas rather than the system.
    std::function<void(ParticleSystem&, ui::Canvas&)> hide;
  };
  const Case cases[] = {
      {"object switched off", false, [](ParticleSystem& ps, ui::Canvas&) { ps.gameObject().SetActive(false); }},
      {"component disabled", false, [](ParticleSystem& ps, ui::Canvas&) { ps.SetEnabled(false); }},
      {"stopped with clear", false,
       [](ParticleSystem& ps, ui::Canvas&) { ps.Stop(true, StopBehavior::StopEmittingAndClear); }},
      {"cleared", false, [](ParticleSystem& ps, ui::Canvas&) { ps.Clear(); }},
      {"destroyed", false,
       [](ParticleSystem& ps, ui::Canvas&) {
         Destroy(&ps.gameObject());
         // Destroy alone only marks the object; the flush removes it at once, before the next step
         // draws.
         Engine::Current().FlushDestroys();
       }},
      {"UI, stopped with clear", true,
       [](ParticleSystem& ps, ui::Canvas&) { ps.Stop(true, StopBehavior::StopEmittingAndClear); }},
      {"UI, canvas disabled", true, [](ParticleSystem&, ui::Canvas& canvas) { canvas.SetEnabled(false); }},
      {"UI, canvas group at alpha 0", true,
       [](ParticleSystem&, ui::Canvas& canvas) { canvas.gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.0f; }},
  };
  const render::TextureId dot = ParticleRenderSystem::DefaultTexture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Canvas& canvas = MakeCanvas("Hud", 0);
    ParticleSystem& ps = MakeSystem("Sparks", c.underCanvas ? &canvas.transform() : nullptr);
    // One case destroys the system, after which ps dangles. This reference then yields null, so
    // the clean-up below can tell whether anything is left to destroy.
    const Ref<GameObject> sparks(&ps.gameObject());
    ps.Emit(4);
    engine().Step();
    const size_t shown = c.underCanvas ? QuadsWithTexture(CanvasFrame(), dot).vertices.size() / 6
                                       : WorldFrame().billboards.size();
    // Without this check, a system that never drew at all would pass every case.
    ASSERT_EQ(shown, 4u) << "the system draws before it is hidden";
    c.hide(ps, canvas);
    engine().Step();
    // Both lists are checked in every case, so a hidden system cannot turn up in the other one
    // either.
    EXPECT_TRUE(WorldFrame().billboards.empty());
    EXPECT_TRUE(QuadsWithTexture(CanvasFrame(), dot).vertices.empty());
    Destroy(&canvas.gameObject());
    if (GameObject* left = sparks.get()) Destroy(left);
    engine().Step();
  }
}

TEST_F(ParticleDrawTest, ASystemSwitchedOffAndOnDrawsItsNewParticlesOnce) {
  ParticleSystem& ps = MakeSystem("Sparks");
  // If switching on registered the system again without switching off removing it, two rounds
  // would leave three entries and the 3 particles would show as 9 billboards.
  for (int round = 0; round < 2; ++round) {
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
  }
  ps.Emit(3);
  engine().Step();
  EXPECT_EQ(WorldFrame().billboards.size(), 3u);
  // A second frame with nothing emitted must show the same three: the lists are rebuilt each
  // frame, not added to.
  engine().Step();
  EXPECT_EQ(WorldFrame().billboards.size(), 3u);
}

TEST_F(ParticleDrawTest, TheCoinTemplatesDrawCoinsInTheWorldAndOnTheCanvas) {
  ui::Sprite* coin = Coin();
  ASSERT_NE(coin, nullptr);
  std::string error;
  // The loader explains a failure through error, which the assertion prints.
  Template* world = Resources::LoadTemplate("templates/economy/coins_particles.json", &error);
  ASSERT_NE(world, nullptr) << error;
  Template* ui = Resources::LoadTemplate("templates/economy/coins_particles_ui.json", &error);
  ASSERT_NE(ui, nullptr) << error;

  GameObject* inWorld = Instantiate(*world);
  ASSERT_NE(inWorld, nullptr);
  // The object is placed before it emits, so the burst starts from the new position.
  inWorld->transform().SetPosition(Vector3(1, 2, 3));
  auto* worldSystem = inWorld->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(worldSystem, nullptr);
  EXPECT_EQ(worldSystem->sprite.get(), coin);
  worldSystem->Emit(5);

  ui::Canvas& canvas = MakeCanvas("Hud", 4);
  GameObject* onCanvas = Instantiate(*ui, &canvas.transform());
  ASSERT_NE(onCanvas, nullptr);
  // SetPosition takes screen pixels for an object on the canvas, so the burst is expected around
  // (300, 800) itself, not at an offset from the canvas's middle.
  onCanvas->transform().SetPosition(Vector3(300, 800, 0));
  auto* uiSystem = onCanvas->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(uiSystem, nullptr);
  EXPECT_EQ(uiSystem->sprite.get(), coin);
  uiSystem->Emit(5);
  engine().Step();

  const std::vector<render::Billboard>& drawn = WorldFrame().billboards;
  ASSERT_EQ(drawn.size(), 5u);
  for (const render::Billboard& b : drawn) {
    // The tolerance leaves room for the template's own spread around the object: half a unit here,
    // and 100 pixels for the canvas burst below.
    EXPECT_TRUE(Near(b.center, Vector3(1, 2, 3), 0.5f));
    EXPECT_EQ(b.texture, coin->texture());
  }
  const Quads2D q = QuadsWithTexture(CanvasFrame(), coin->texture());
  ASSERT_EQ(q.vertices.size(), 5u * 6u);
  // The layer of each quad is the sorting order given to the canvas above.
  for (int layer : q.layers) EXPECT_EQ(layer, 4);
  for (size_t i = 0; i < q.vertices.size(); i += 6) {
    const Vector2 centre = (q.vertices[i].position + q.vertices[i + 2].position) * 0.5f;
    EXPECT_TRUE(Near(centre, Vector2(300, 800), 100.0f));
  }
}

}  // namespace
}  // namespace cantoss::particles
