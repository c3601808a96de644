// The renderer without a window: what it gathers for a frame, which light and settings are
// in force, world text meshes, and the per-frame lists closing headless.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldQuads.h"
#include "platform/render/detail/FrameData.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Checks what the renderer would hand to its backend, without opening a window. Tests build
// objects from scene JSON or in code, call Frame to have RenderSystem gather a FrameData, and read
// meshes, light and ambient colour from it. World quads go another way: they are queued by draw
// calls and closed by an engine step. TextMeshTest builds on the same fixture and looks at the
// mesh a label generates, mostly before any frame is gathered. The last test decodes UTF-8 and
// needs no engine.
class RenderSystemTest : public testing::EngineTest {
 protected:
  // Each call starts from an empty FrameData, so a mesh found in the result was gathered by this
  // call and is not left from an earlier one.
  render::detail::FrameData Frame() {
    render::detail::FrameData f;
    render::RenderSystem::Get().BuildFrame(f);
    return f;
  }
};

TEST_F(RenderSystemTest, GathersTheRenderersThatAreShown) {
  // Only the first object meets every condition. The others each miss one: a switched-off
  // component, an inactive object, no filter to supply a mesh, and a mesh name that is not a
  // primitive.
  LoadScene(R"({"objects": [
    {"name": "shown", "position": [1, 2, 3], "layer": 4,
     "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "sortingOrder": 2}]},
    {"name": "disabled", "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "enabled": false}]},
    {"name": "inactive", "active": false, "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer"}]},
    {"name": "no filter", "components": [{"type": "MeshRenderer"}]},
    {"name": "bad mesh", "components": [{"type": "MeshFilter", "mesh": "Teapot"}, {"type": "MeshRenderer"}]}
  ]})");
  auto f = Frame();
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].layer, 4);
  EXPECT_EQ(f.meshes[0].sortingOrder, 2);
  // The cube is centred on its own origin, so the centre in the frame equals the object's
  // position.
  EXPECT_TRUE(Vector3::Approximately(f.meshes[0].center, {1, 2, 3}));
  EXPECT_FALSE(f.meshes[0].text);
  // The unknown primitive is named in the log once, not every frame.
  Frame();
  int mentions = 0;
  // The comparison adds 1 for each line that holds the name. Two frames have been gathered by now,
  // so logging per frame would give 2.
  for (const auto& line : log().Lines()) mentions += line.text.find("Teapot") != std::string::npos;
  EXPECT_EQ(mentions, 1);

  // Shown and hidden again by the component switch and the object's active flag.
  engine().Find("shown")->GetComponent<render::MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(Frame().meshes.empty());
  // Enabled again first, so that the empty frame below is due to the inactive object and not to
  // the component switch.
  engine().Find("shown")->GetComponent<render::MeshRenderer>()->SetEnabled(true);
  engine().Find("shown")->SetActive(false);
  EXPECT_TRUE(Frame().meshes.empty());
}

TEST_F(RenderSystemTest, LightsWithTheStrongestDirectionalLight) {
  EXPECT_FALSE(Frame().hasLight);
  // The return type is spelled out because a lambda would otherwise return a copy of the light,
  // and the address comparisons with mainLight() below could not match.
  auto makeLight = [](const char* name, float intensity, render::LightType type) -> render::Light& {
    GameObject& go = GameObject::Create(name);
    // A quarter turn about x tips the forward direction from +z to straight down, which is the
    // light direction expected below.
    go.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    render::Light& l = go.AddComponent<render::Light>();
    l.intensity = intensity;
    l.type = type;
    l.color = Color(1, 0.5f, 0.25f);
    return l;
  };
  // The highest intensity of the three, but on a point light: it must not win over the directional
  // ones.
  makeLight("point", 5, render::LightType::Point);
  render::Light& weak = makeLight("weak", 0.5f, render::LightType::Directional);
  render::Light& strong = makeLight("strong", 2, render::LightType::Directional);
  auto f = Frame();
  ASSERT_TRUE(f.hasLight);
  EXPECT_EQ(render::RenderSystem::Get().mainLight(), &strong);
  EXPECT_TRUE(Vector3::Approximately(f.lightDirection, Vector3::down(), 1e-5f));
  // Colour times intensity, alpha included: (1, 0.5, 0.25, 1) times 2 gives (2, 1, 0.5, 2).
  EXPECT_EQ(f.lightColor, Color(2, 1, 0.5f, 2));
  // With the strongest light switched off the choice falls to the next directional one, not to the
  // brighter point light.
  strong.SetEnabled(false);
  EXPECT_EQ(render::RenderSystem::Get().mainLight(), &weak);
}

TEST_F(RenderSystemTest, AmbientLightIsSetBySceneDataAndResetWithTheEngine) {
  // Read before the scene is loaded, since the component in it changes these static settings.
  EXPECT_EQ(render::RenderSettings::ambientLight(), render::RenderSettings::kDefaultAmbientLight);
  LoadScene(R"({"objects": [{"name": "lighting", "components": [
    {"type": "SceneRenderSettings", "ambientLight": [0.5, 0.4, 0.3], "renderingPath": "DeferredShading"}]}]})");
  EXPECT_EQ(render::RenderSettings::ambientLight(), Color(0.5f, 0.4f, 0.3f));
  EXPECT_EQ(Frame().ambient, Color(0.5f, 0.4f, 0.3f));
  EXPECT_EQ(render::RenderSettings::renderingPath(), render::RenderingPath::DeferredShading);
  // This value is resolved when the path is read: the getter answers Forward instead of handing
  // back UsePlayerSettings.
  render::RenderSettings::SetRenderingPath(render::RenderingPath::UsePlayerSettings);
  EXPECT_EQ(render::RenderSettings::renderingPath(), render::RenderingPath::Forward);
}

TEST_F(RenderSystemTest, WorldQuadListsCloseWithTheFrame) {
  render::Billboard b;
  b.center = {0, 1, 0};
  render::WorldQuads::Get().DrawBillboard(b);
  render::WorldQuads::Get().DrawQuad(render::WorldQuad{});
  // The step closes the lists: what was queued moves to lastFrame(), and the current list is empty
  // for the next frame. This happens even though nothing is drawn.
  engine().Step();
  EXPECT_TRUE(render::WorldQuads::Get().billboards().empty());
  EXPECT_EQ(render::WorldQuads::Get().lastFrame().billboards.size(), 1u);
  EXPECT_EQ(render::WorldQuads::Get().lastFrame().quads.size(), 1u);
  EXPECT_EQ(render::RenderSystem::Get().framesDrawn(), 0) << "no window: nothing is drawn";
}

class TextMeshTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    // A skip in SetUp keeps the test body from running, so the tests below can count on a font
    // being there.
    if (!render::Font::Default()) GTEST_SKIP() << "no font: neither assets/fonts/DejaVuSans.ttf nor the system's";
  }
  render::TextMesh& Label(const std::string& text, render::TextAnchor anchor) {
    render::TextMesh& t = GameObject::Create("label").AddComponent<render::TextMesh>();
    t.text = text;
    t.anchor = anchor;
    return t;
  }
};

TEST_F(TextMeshTest, AnchorsTheTextBoxAtTheObject) {
  struct Case {
    render::TextAnchor anchor;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{render::TextAnchor::UpperLeft, 0, 0},   {render::TextAnchor::MiddleCenter, 1, 1}, {render::TextAnchor::LowerRight, 2, 2},
                        {render::TextAnchor::UpperRight, 2, 0},  {render::TextAnchor::LowerLeft, 0, 2}};
  for (const Case& c : cases) {
    render::TextMesh& t = Label("Hello", c.anchor);
    const render::Mesh* m = t.meshToDraw();
    ASSERT_NE(m, nullptr);
    const Bounds b = m->bounds();
    // Picks the part of the box that the anchor should put on the object. For UpperRight that is
    // the right edge, so max().x has to be near 0.
    const float x = c.column == 0 ? b.min().x : c.column == 1 ? b.center.x : b.max().x;
    // The glyph boxes lie inside the line box, so only the horizontal edge is exact.
    EXPECT_NEAR(x, 0.0f, 0.2f) << int(c.anchor);
    // With an upper anchor the text hangs below the object, so its top may not rise above 0; with
    // a lower anchor it stands on the object instead.
    if (c.row == 0) {
      EXPECT_LE(b.max().y, 0.01f);
    }
    if (c.row == 2) {
      EXPECT_GE(b.min().y, -0.01f);
    }
    EXPECT_EQ(m->vertices.size(), 20u);  // five glyphs of four corners
  }
}

TEST_F(TextMeshTest, RebuildsOnlyWhenSomethingChanged) {
  render::TextMesh& t = Label("12", render::TextAnchor::MiddleCenter);
  const uint64_t first = t.meshToDraw()->revision();
  EXPECT_EQ(t.meshToDraw()->revision(), first);
  const float width = t.meshToDraw()->bounds().size().x;
  t.SetText("1234");
  EXPECT_GT(t.meshToDraw()->revision(), first);
  const float wider = t.meshToDraw()->bounds().size().x;
  // Four digits take about twice the room of two. The factor 1.5 leaves slack for digit shapes and
  // the space around them.
  EXPECT_GT(wider, width * 1.5f);
  // Written straight to the field, with no setter called, so meshToDraw() has to notice the change
  // by itself.
  t.characterSize = 2;
  EXPECT_NEAR(t.meshToDraw()->bounds().size().x, 2 * wider, 1e-3f * wider);
  t.text = "";
  // Empty text gives no mesh at all, not an empty one, so callers must be ready for nullptr.
  EXPECT_EQ(t.meshToDraw(), nullptr);

  t.text = "x";
  t.color = Color::red();
  auto f = Frame();
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_TRUE(f.meshes[0].text);
  EXPECT_NE(f.meshes[0].textureOverride, render::kNoTexture);
  // The text colour travels in the mesh's vertices, so labels of different colours need no
  // material of their own for it.
  EXPECT_EQ(f.meshes[0].mesh->colors[0], Color::red());
}

TEST_F(TextMeshTest, AnOutlineIsTheGlyphsShiftedEightWaysBehindTheText) {
  render::TextMesh& t = Label("25", render::TextAnchor::MiddleCenter);
  t.color = Color::white();
  const size_t plain = t.meshToDraw()->vertices.size();
  // Kept as a value, because the mesh it was read from is built anew once the outline is set.
  const Bounds plainBounds = t.meshToDraw()->bounds();
  t.outlineColor = Color(0, 0, 0, 0.9f);
  t.outlineWidth = 0.1f;
  const render::Mesh* m = t.meshToDraw();
  // Eight shifted copies and the text itself. "25" has two glyphs of four corners, so 8 vertices
  // become 72.
  ASSERT_EQ(m->vertices.size(), 9 * plain);
  // The rim comes first (drawn first, covered by the glyphs); the text itself last.
  EXPECT_EQ(m->colors.front(), t.outlineColor);
  EXPECT_EQ(m->colors.back(), Color::white());
  // One em is 13 * characterSize / 10 metres: the rim adds a tenth of it on each side.
  EXPECT_NEAR(m->bounds().size().x - plainBounds.size().x, 2 * 0.1f * 1.3f, 1e-4f);
  // An outline colour with alpha 0 counts as no outline, even though outlineWidth is still 0.1:
  // the eight copies are left out, not drawn invisibly.
  t.outlineColor = Color(t.outlineColor->r, t.outlineColor->g, t.outlineColor->b, 0);
  EXPECT_EQ(t.meshToDraw()->vertices.size(), plain);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // C3 A9 decodes as 3 * 64 + 0x29 = 0xE9. In the malformed cases each bad byte gives its own
  // U+FFFD: C0 AF would be an overlong "/", and ED A0 80 would be the surrogate D800, so they
  // yield two and three replacements.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x99\x82", U"\U0001F642"},
      {"a\xC3", U"a\uFFFD"},              // cut short
      {"\x80z", U"\uFFFDz"},              // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(render::DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace cantoss
