// The texture store: creation checks, partial updates, image files, and forgetting.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Application.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace cantoss::render {
namespace {

// Checks the texture store on the CPU side, reading results back through Info and Pixels. A
// texture gets its texels from a buffer, an image file, encoded bytes in memory, or a function
// that runs later, and each way in has its refusals checked: kNoTexture comes back and the log or
// an error string gives the reason. Test images are made with WritePng, then cut or altered byte
// by byte where a broken one is needed. Ids stay in use until Destroy, so most tests end by giving
// theirs back.
class TextureTest : public testing::EngineTest {};

TEST_F(TextureTest, RefusesImpossibleSizesAndPixelBuffersOfTheWrongLength) {
  EXPECT_EQ(Textures::Create(0, 4, TextureFormat::RGBA8, nullptr), kNoTexture);
  EXPECT_EQ(Textures::Create(4, Textures::kMaxSize + 1, TextureFormat::Alpha8, nullptr), kNoTexture);
  // Two by two texels of four bytes need 16, so 15 is one short, and the log states the expected
  // count.
  EXPECT_EQ(Textures::Create(2, 2, TextureFormat::RGBA8, std::vector<uint8_t>(15)), kNoTexture);
  EXPECT_TRUE(log().Contains("16 expected"));
  const TextureId ok = Textures::Create(2, 2, TextureFormat::Alpha8, std::vector<uint8_t>(4, 9));
  ASSERT_NE(ok, kNoTexture);
  EXPECT_EQ((*Textures::Pixels(ok))[3], 9);
  Textures::Destroy(ok);
}

TEST_F(TextureTest, UpdatesOnlyRectanglesInsideTheTexture) {
  const TextureId t = Textures::Create(4, 3, TextureFormat::Alpha8, nullptr);
  const uint8_t block[4] = {1, 2, 3, 4};
  // The block reaches exactly to the right and bottom edges (2 + 2 = 4 and 1 + 2 = 3), the
  // furthest a 2 x 2 update may go.
  ASSERT_TRUE(Textures::Update(t, 2, 1, 2, 2, block));
  const auto& px = *Textures::Pixels(t);
  // Rows are stored top to bottom without padding, so a texel lies at y * width + x: column 2 of
  // row 1 is index 6.
  EXPECT_EQ(px[1 * 4 + 2], 1);
  EXPECT_EQ(px[1 * 4 + 3], 2);
  EXPECT_EQ(px[2 * 4 + 2], 3);
  EXPECT_EQ(px[2 * 4 + 3], 4);
  EXPECT_EQ(Textures::Info(t)->revision, 1u);

  struct Bad {
    int x, y, w, h;
  };
  // In turn: past the right edge (3 + 2 > 4), past the bottom (2 + 2 > 3), a negative x, and a
  // negative width.
  for (const Bad b : {Bad{3, 0, 2, 1}, Bad{0, 2, 1, 2}, Bad{-1, 0, 1, 1}, Bad{0, 0, -1, 1}}) {
    EXPECT_FALSE(Textures::Update(t, b.x, b.y, b.w, b.h, block)) << b.x << "," << b.y << " " << b.w << "x" << b.h;
  }
  // Still 1 from the single good update: a refused one must not look like a change.
  EXPECT_EQ(Textures::Info(t)->revision, 1u);
  EXPECT_FALSE(Textures::Update(kNoTexture, 0, 0, 1, 1, block));
  Textures::Destroy(t);
  EXPECT_EQ(Textures::Info(t), std::nullopt);
  EXPECT_EQ(Textures::Pixels(t), nullptr);
}

TEST_F(TextureTest, LoadsImagesOnceByPathAndReportsBadFiles) {
  testing::TempDir assets;
  Application::SetAssetsPath(assets.path());
  // A 2 x 1 PNG: red then blue, written by our own screenshot writer.
  ASSERT_EQ(WritePng(assets.File("two.png"), {255, 0, 0, 255, 0, 0, 255, 128}, 2, 1), "");
  const TextureId t = Textures::Load("two.png");
  ASSERT_NE(t, kNoTexture);
  EXPECT_EQ(Textures::Load("two.png"), t);
  EXPECT_EQ(Textures::Info(t)->width, 2);
  // The half-transparent blue texel comes back as 0, 0, 255, 128, so colours are not multiplied by
  // alpha on loading.
  EXPECT_EQ(*Textures::Pixels(t), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

  std::ofstream(assets.File("junk.png")) << "not an image";
  EXPECT_EQ(Textures::Load("junk.png"), kNoTexture);
  EXPECT_TRUE(log().Contains("junk.png"));
  EXPECT_EQ(Textures::Load("missing.png"), kNoTexture);
  EXPECT_TRUE(log().Contains("missing.png"));

  // Destroyed: the next load reads the file again.
  Textures::Destroy(t);
  const TextureId again = Textures::Load("two.png");
  EXPECT_NE(again, kNoTexture);
  // The old id is not handed out again, so a holder of a destroyed id does not end up with another
  // texture.
  EXPECT_NE(again, t);
  Textures::Destroy(again);
}

TEST_F(TextureTest, DecodingRefusesForgedAndCutImagesWithAReason) {
  std::vector<uint8_t> png;
  {
    testing::TempDir dir;
    ASSERT_EQ(WritePng(dir.File("a.png"), std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4), "");
    std::ifstream in(dir.File("a.png"), std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string error;
  // The untouched bytes must decode first; only then do the failures below show the effect of the
  // edits.
  const TextureId ok = Textures::Decode(png.data(), png.size(), error);
  ASSERT_NE(ok, kNoTexture) << error;
  Textures::Destroy(ok);

  // The first chunk after the signature (IHDR) claiming a gigabyte.
  std::vector<uint8_t> forged = png;
  // After the 8-byte signature comes the chunk length, high byte first. IHDR's 13 is 00 00 00 0D;
  // with 0x40 in front it reads 0x4000000D, about 1.07 billion bytes.
  forged[8] = 0x40;
  EXPECT_EQ(Textures::Decode(forged.data(), forged.size(), error), kNoTexture);
  EXPECT_NE(error.find("claims"), std::string::npos) << error;

  // IEND carries no data, so the whole chunk is 12 bytes: length, type and checksum of four each.
  std::vector<uint8_t> cut(png.begin(), png.end() - 12);  // no IEND
  EXPECT_EQ(Textures::Decode(cut.data(), cut.size(), error), kNoTexture);
  EXPECT_NE(error.find("IEND"), std::string::npos) << error;

  const uint8_t junk[] = {1, 2, 3};
  EXPECT_EQ(Textures::Decode(junk, sizeof junk, error), kNoTexture);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Textures::Decode(nullptr, 0, error), kNoTexture);
}

TEST_F(TextureTest, DeferredTexelsAreMadeOnceWhenFirstWantedAndAFailureStaysTransparent) {
  int made = 0;
  // The size is given up front, so Info can answer while the texels do not exist yet. The function
  // captures made by reference to count its runs.
  const TextureId t = Textures::CreateDeferred(2, 1, TextureFormat::Alpha8, [&](std::vector<uint8_t>& px, std::string&) {
    ++made;
    px = {7, 8};
    return true;
  });
  ASSERT_NE(t, kNoTexture);
  EXPECT_EQ(Textures::Info(t)->width, 2);
  EXPECT_EQ(made, 0);
  const uint8_t one = 9;
  ASSERT_TRUE(Textures::Update(t, 1, 0, 1, 1, &one));  // over the made texels, not instead of them
  // The function made 7 and 8, and the update replaced the second. Had the update been lost or
  // applied first, this would read 7, 8.
  EXPECT_EQ(*Textures::Pixels(t), (std::vector<uint8_t>{7, 9}));
  EXPECT_EQ(made, 1);
  Textures::Destroy(t);

  // An image whose header reads but whose pixels do not: loaded, then transparent on first
  // draw, with the file and the reason in the log.
  testing::TempDir assets;
  Application::SetAssetsPath(assets.path());
  ASSERT_EQ(WritePng(assets.File("a.png"), std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4), "");
  std::vector<uint8_t> png;
  {
    std::ifstream in(assets.File("a.png"), std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Building the string from a range keeps the zero bytes of the file, which would end a C string
  // before the search got to IDAT.
  const size_t idat = std::string(png.begin(), png.end()).find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The data starts four bytes after the start of the chunk's name. IHDR is left alone, so the
  // size still reads as 4 x 4.
  for (size_t i = idat + 4; i < idat + 10; ++i) png[i] = 0xFF;  // the compressed stream's header
  std::ofstream(assets.File("bad.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                 std::streamsize(png.size()));
  const TextureId bad = Textures::Load("bad.png");
  ASSERT_NE(bad, kNoTexture);
  EXPECT_EQ(Textures::Info(bad)->height, 4);
  // All 64 bytes are zero: a failed decode still leaves a buffer of the full size, so callers get
  // texels and not nullptr.
  EXPECT_EQ(*Textures::Pixels(bad), std::vector<uint8_t>(4 * 4 * 4, 0));
  EXPECT_TRUE(log().Contains("bad.png"));
  Textures::Destroy(bad);
}

// The glyph places a font lays text out with are worked out without rendering; the atlas
// rendered on first draw must put every glyph exactly there (it logs when not).
TEST_F(TextureTest, AFontsAtlasIsRenderedWhereItsTextWasLaidOut) {
  if (!Font::Default()) GTEST_SKIP() << "no font";
  for (const float px : {13.0f, 48.0f, 150.0f}) {
    const auto font = Font::Load(Font::kDefaultFile, px);
    ASSERT_NE(font, nullptr) << px;
    // Asking for the pixels has the atlas rendered, so this has to come before the look into the
    // log.
    const auto* pixels = Textures::Pixels(font->atlas());
    ASSERT_NE(pixels, nullptr) << px;
    EXPECT_NE(std::count_if(pixels->begin(), pixels->end(), [](uint8_t v) { return v != 0; }), 0) << px;
    EXPECT_FALSE(log().Contains("Texture")) << px;
    const Font::Glyph* a = font->FindGlyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->uv.width, 0) << px;
  }
}

TEST(ScreenshotWriter, RefusesPicturesThatDoNotAddUp) {
  // One by two texels need 8 bytes. WritePng returns an empty string on success, so any text means
  // it refused.
  EXPECT_NE(WritePng("/tmp/never.png", std::vector<uint8_t>(7), 1, 2), "");
  // Here the buffer is the right length, so the error comes from the folder that does not exist.
  EXPECT_NE(WritePng("/nonexistent-folder/x.png", std::vector<uint8_t>(4), 1, 1), "");
}

}  // namespace
}  // namespace cantoss::render
