// Materials as data assets, named properties, and per-renderer overrides that leave the
// shared material alone.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/detail/FrameData.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Checks materials from three sides: reading them from JSON in a temporary assets folder, their
// named properties, and what a renderer draws with when it has a shared material, a property block
// or a copy of its own. The fixture points Application at a new folder before each test, so a file
// written with Write is loaded through Resources by the same relative name. The sharing test needs
// no file: it registers a material directly and follows it through two renderers into the
// FrameData that BuildFrame fills.
class MaterialTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _assets = std::make_unique<testing::TempDir>();
    Application::SetAssetsPath(_assets->path());
  }
  // The temporary stream closes at the end of the statement, so a Load on the next line finds the
  // whole text on disk. Writing an existing name again replaces its contents.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_assets->File(name)) << text; }

  // Lives until the fixture object is destroyed, which is after the test body and TearDown, so the
  // files stay readable for the whole test.
  std::unique_ptr<testing::TempDir> _assets;
};

TEST_F(MaterialTest, LoadsShaderColourTextureAndNamedProperties) {
  Write("can.json", R"({"type": "Material", "shader": "Outline", "color": [1, 0.5, 0, 0.25], "transparent": true,
      "texture": "can.png", "renderQueue": 3,
      "properties": {"_OutlineWidth": 0.02, "_OutlineColor": "#00FF00", "_Glow": [1, 1, 1]}})");
  std::string error;
  auto* m = Resources::Load<render::Material>("can.json", &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->shader, "Outline");
  // The top-level "color" entry is read back under the property name "_Color"; there is no
  // separate value behind that name.
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0, 0.25f));
  EXPECT_TRUE(m->transparent);
  EXPECT_EQ(m->renderQueue, 3);
  EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.02f);
  EXPECT_EQ(m->GetColor("_OutlineColor"), Color::green());
  // The file gives "_Glow" three numbers, and the result equals opaque white: an alpha left out is
  // read as 1.
  EXPECT_EQ(m->GetColor("_Glow"), Color::white());
  EXPECT_TRUE(m->HasProperty("_MainTex"));
  EXPECT_FALSE(m->HasProperty("_Nothing"));
  // Reading a property that is not there gives 0 instead of failing, so HasProperty is needed to
  // tell it from a stored zero.
  EXPECT_EQ(m->GetFloat("_Nothing"), 0.0f);
  // The image is missing: no texture, and the log names the file.
  EXPECT_EQ(m->mainTexture(), render::kNoTexture);
  EXPECT_TRUE(log().Contains("can.png"));
}

TEST_F(MaterialTest, RejectsPropertiesThatAreNeitherNumbersNorColours) {
  // In turn: a string that is no colour, an array where an object of names is needed, and a colour
  // with two components instead of three or four.
  const char* cases[] = {
      R"({"type": "Material", "properties": {"_OutlineWidth": "wide"}})",
      R"({"type": "Material", "properties": [0.02]})",
      R"({"type": "Material", "properties": {"_Color": [1, 2]}})",
  };
  for (const char* text : cases) {
    Write("bad.json", text);
    std::string error;
    EXPECT_EQ(Resources::Load<render::Material>("bad.json", &error), nullptr) << text;
    EXPECT_NE(error.find("properties"), std::string::npos) << error;
    // The cases share one file name, so whatever Resources holds under it is dropped before the
    // next text is written.
    Resources::UnloadAll();
  }
}

TEST_F(MaterialTest, ColorIsTheColorProperty) {
  render::Material m;
  m.SetColor("_Color", Color::red());
  EXPECT_EQ(m.color, Color::red());
  // Taken between the two writes, so the growth checked below comes from the one-argument SetColor
  // alone.
  const uint64_t before = m.revision();
  m.SetColor(Color::blue());
  EXPECT_EQ(m.GetColor("_Color"), Color::blue());
  EXPECT_GT(m.revision(), before);
}

TEST_F(MaterialTest, PropertyBlocksAndOwnCopiesLeaveTheSharedMaterialAlone) {
  auto shared = std::make_unique<render::Material>();
  shared->color = Color(0, 0, 0, 0.5f);
  // Taken before the move. Moving a unique_ptr passes on ownership without relocating the object,
  // so this pointer stays good while the asset is registered.
  render::Material* sharedRaw = shared.get();
  Resources::AddAsset("shadow.json", std::move(shared));

  GameObject& a = render::CreatePrimitive(render::PrimitiveType::Quad);
  GameObject& b = render::CreatePrimitive(render::PrimitiveType::Quad);
  auto& ra = *a.GetComponent<render::MeshRenderer>();
  auto& rb = *b.GetComponent<render::MeshRenderer>();
  ra.SetSharedMaterial(sharedRaw);
  rb.SetSharedMaterial(sharedRaw);

  render::MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_Color", Color::clear());
  ra.SetPropertyBlock(block);
  block.SetColor("_Color", Color::red());  // the renderer took a copy
  render::MaterialPropertyBlock read;
  ra.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::clear());
  EXPECT_EQ(sharedRaw->color, Color(0, 0, 0, 0.5f));

  // Asking for material() is what makes the copy. From here rb draws with it, while ra keeps the
  // shared material and its block.
  render::Material* own = rb.material();
  own->SetColor(Color::green());
  EXPECT_EQ(rb.material(), own) << "one copy per renderer";
  EXPECT_EQ(own->name(), sharedRaw->name() + " (Instance)");
  EXPECT_EQ(sharedRaw->color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(ra.drawnMaterial(), sharedRaw);
  EXPECT_EQ(rb.drawnMaterial(), own);

  // What the backend is handed: the override beside the shared material, the copy alone.
  render::detail::FrameData frame;
  render::RenderSystem::Get().BuildFrame(frame);
  // Must hold before the indexing below, which also relies on a being listed before b, the order
  // of their creation.
  ASSERT_EQ(frame.meshes.size(), 2u);
  EXPECT_EQ(frame.meshes[0].material, sharedRaw);
  ASSERT_NE(frame.meshes[0].overrides, nullptr);
  EXPECT_EQ(frame.meshes[0].overrides->FindColor("_Color"), Color::clear());
  EXPECT_EQ(frame.meshes[1].material, own);
  EXPECT_EQ(frame.meshes[1].overrides, nullptr);

  // Giving a shared material again drops the copy; an empty block removes the overrides.
  rb.SetSharedMaterial(sharedRaw);
  EXPECT_EQ(rb.drawnMaterial(), sharedRaw);
  ra.SetPropertyBlock(render::MaterialPropertyBlock());
  EXPECT_FALSE(ra.HasPropertyBlock());
}

TEST_F(MaterialTest, ARendererWithoutMaterialGetsAWhiteCopyOfItsOwn) {
  GameObject& go = render::CreatePrimitive(render::PrimitiveType::Cube);
  auto& r = *go.GetComponent<render::MeshRenderer>();
  // Checked before material() is called, because that call gives the renderer a material and this
  // one does not.
  EXPECT_EQ(r.drawnMaterial(), nullptr);
  ASSERT_NE(r.material(), nullptr);
  EXPECT_EQ(r.material()->color, Color::white());
  EXPECT_EQ(r.material()->shader, "Standard");
}

}  // namespace
}  // namespace cantoss
