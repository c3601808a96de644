// The game's sprite atlas and the rules for atlas data.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"

namespace cantoss::testing {
namespace {

// Looks sprites up by name in three settings: the shared default atlas, atlases built in memory
// with bad entries, and scene JSON that gives an image its sprite. The in-memory atlases are
// handed to Resources::AddAsset before their sprites are counted, and a raw pointer kept from
// before the move reaches them afterwards. Rejected data is judged by the log, or by the error
// text a scene load returns, so these tests depend on the wording of those messages.
class SpriteAtlasTest : public UiTest {};

TEST_F(SpriteAtlasTest, TheUiAtlasHoldsTheSpritesTheGameNames) {
  ui::SpriteAtlas* atlas = ui::SpriteAtlas::Default();
  ASSERT_NE(atlas, nullptr);
  const char* names[] = {"play", "cash_icon", "Cash_Copy", "can", "can_empty", "checkmark", "dollar_bill",
                         "coin", "circle", "ring", "white", "rounded_panel", "button", "cross", "close", "bubble"};
  for (const char* name : names) {
    ui::Sprite* s = atlas->GetSprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name(), name);
    EXPECT_GT(s->size().x, 0) << name;
    EXPECT_GE(s->uv().xMin(), 0) << name;
    EXPECT_LE(s->uv().xMax(), 1) << name;
    EXPECT_LE(s->uv().yMax(), 1) << name;
    EXPECT_NE(s->texture(), render::kNoTexture) << name;
  }
  EXPECT_EQ(atlas->GetSprite("no such sprite"), nullptr);
  EXPECT_EQ(atlas->GetSprite("Play"), nullptr);  // names are case-sensitive
  // The icons are drawn, not empty: the play sprite is opaque in its middle.
  ui::Sprite* play = atlas->GetSprite("play");
  const auto info = render::Textures::Info(play->texture());
  const auto* texels = render::Textures::Pixels(play->texture());
  const Rect r = play->textureRect();
  // Texels are rows of four-byte pixels, so the index is (row * width + column) * 4, and alpha is
  // the fourth byte. In a texture 1024 wide, a 16 x 16 sprite at the origin has its middle at (8 *
  // 1024 + 8) * 4 = 32800 and its alpha at 32803.
  const size_t middle = (static_cast<size_t>(r.y + r.height / 2) * static_cast<size_t>(info->width) +
                         static_cast<size_t>(r.x + r.width / 2)) * 4;
  EXPECT_EQ((*texels)[middle + 3], 255);
  EXPECT_EQ(atlas->GetSprite("rounded_panel")->border(), Vector4(20, 20, 20, 20));
}

TEST_F(SpriteAtlasTest, BadEntriesAreSkippedAndReported) {
  auto asset = std::make_unique<ui::SpriteAtlas>();
  asset->texture = "ui/atlas.png";  // 1024 x 512
  // One entry of the six is kept. The second repeats a name, the third ends at 1020 + 16 = 1036 of
  // 1024 texels, the fourth has no width, the fifth has no name, and the last has two borders of
  // 10 in a width of 16.
  asset->sprites = {
      {"fine", 0, 0, 16, 16, {}, {0.5f, 0.5f}},
      {"fine", 16, 0, 16, 16, {}, {0.5f, 0.5f}},
      {"outside", 1020, 0, 16, 16, {}, {0.5f, 0.5f}},
      {"empty", 0, 0, 0, 16, {}, {0.5f, 0.5f}},
      {"", 0, 0, 16, 16, {}, {0.5f, 0.5f}},
      {"borders too wide", 0, 0, 16, 16, {10, 0, 10, 0}, {0.5f, 0.5f}},
  };
  ui::SpriteAtlas* atlas = asset.get();
  Resources::AddAsset("test/bad_atlas.json", std::move(asset));
  EXPECT_EQ(atlas->spriteCount(), 1);
  ASSERT_NE(atlas->GetSprite("fine"), nullptr);
  // An x of 0, not 16, shows that the first of two entries with the same name wins.
  EXPECT_EQ(atlas->GetSprite("fine")->textureRect().x, 0);
  // Reports number entries by their place in the source list, counting from 0. The nameless entry
  // can be recognised only by that index.
  for (const char* what : {"sprites[1] \"fine\"", "sprites[2] \"outside\"", "sprites[3] \"empty\"", "sprites[4]",
                           "sprites[5] \"borders too wide\""}) {
    EXPECT_TRUE(log().Contains(what)) << what;
  }

  auto missing = std::make_unique<ui::SpriteAtlas>();
  missing->texture = "ui/no_such.png";
  missing->sprites = {{"a", 0, 0, 4, 4, {}, {0.5f, 0.5f}}};
  ui::SpriteAtlas* m = missing.get();
  Resources::AddAsset("test/missing_texture.json", std::move(missing));
  EXPECT_EQ(m->spriteCount(), 0);
  EXPECT_TRUE(log().Contains("the atlas has no sprites"));
}

TEST_F(SpriteAtlasTest, SceneDataNamesSpritesByName) {
  struct Case {
    const char* value;
    const char* sprite;  // nullptr: no sprite; "!": a load error
  };
  const Case cases[] = {
      {R"("coin")", "coin"},
      {R"("ui/atlas.json#checkmark")", "checkmark"},
      {R"("")", nullptr},
      {R"("not a sprite")", "!"},
      {R"("ui/nothing.json#coin")", "!"},
      {"12", "!"},
  };
  for (const auto& c : cases) {
    const std::string scene = std::string(R"({"objects": [{"name": "Icon", "components": [{"type": "Image", "sprite": )") +
                              c.value + "}]}]}";
    const std::string error = engine().LoadSceneFromJson(scene, "sprites");
    // A null sprite is turned into an empty string first, because std::string cannot be built from
    // a null pointer.
    if (std::string(c.sprite == nullptr ? "" : c.sprite) == "!") {
      EXPECT_NE(error.find("sprite"), std::string::npos) << c.value << ": " << error;
      continue;
    }
    ASSERT_EQ(error, "") << c.value;
    ui::Image* image = engine().Find("Icon")->GetComponent<ui::Image>();
    if (c.sprite == nullptr) {
      EXPECT_EQ(image->sprite.value().get(), nullptr) << c.value;
    } else {
      ASSERT_NE(image->sprite.value().get(), nullptr) << c.value;
      EXPECT_EQ(image->sprite->name(), c.sprite);
    }
    // Every case names its object Icon, so the old one must be gone before the next pass looks
    // that name up.
    Destroy(&image->gameObject());
    engine().FlushDestroys();
  }
}

}  // namespace
}  // namespace cantoss::testing
