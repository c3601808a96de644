// The shipped table against what uses it: every tag a scene or template names has its text
// in every listed language, and the fonts draw every character of them ("¡¿ñ" included).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "economy/localization/FontManager.h"
#include "economy/localization/LocalizationData.h"
#include "platform/engine/Resources.h"
#include "platform/ui/FontAsset.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Turns UTF-8 into code points. The lead byte gives the length and its own payload bits, and each
// following byte adds six more: "ñ" is C3 B1, so 3 shifted by six and joined with 0x31 gives
// U+00F1. The input is taken to be well-formed; a sequence cut off at the end of the string stops
// there instead of reading past it.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

class ShippedTextsTest : public testing::EngineTest {};

// Searches the raw text of the asset files instead of loading them, so a tag is found in any kind
// of asset. The pattern expects one space after the colon, and files written with other spacing
// would not match.
TEST_F(ShippedTextsTest, EveryTagTheAssetsNameHasATextInEveryLanguage) {
  auto* data = Resources::Load<LocalizationData>("data/localization.json");
  ASSERT_NE(data, nullptr);
  // A label's key, a code-built text's format tag, and a text given as {"tag": .., "text": ..}
  // (the English beside it); an object's own "tag" (its scene tag) is none of these.
  const std::regex named(R"re("(?:key|formatTag|tagId)": "([^"]+)"|"tag": "([^"]+)", "text")re");
  std::set<std::string> tags;
  for (const auto& file : std::filesystem::recursive_directory_iterator(testing::AssetsPath())) {
    // The table is skipped so that the tags come from its users and not from its own entries.
    if (file.path().extension() != ".json" || file.path().filename() == "localization.json") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Group 1 holds a key, formatTag or tagId, and group 2 a "tag" that is followed by "text". A
    // match fills just one of them, so testing the first decides which to take.
    for (std::sregex_iterator it(s.begin(), s.end(), named), end; it != end; ++it) tags.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
  }
  // Without a lower bound, a pattern that stopped matching would leave the set empty and the loops
  // below would pass without checking anything.
  EXPECT_GE(tags.size(), 15u) << "the scenes name their texts by tag";
  for (const std::string& tag : tags) {
    for (int32_t language : data->GetLanguagesIds()) {
      EXPECT_TRUE(data->HasLocalizedEntry(tag, language)) << tag << " in " << language;
    }
  }
}

TEST_F(ShippedTextsTest, TheFontsDrawEveryCharacterOfEveryText) {
  auto* data = Resources::Load<LocalizationData>("data/localization.json");
  ASSERT_NE(data, nullptr);
  for (const char* font : {"fonts/OdudaBold.json", "fonts/OdudaRegular.json", "fonts/OdudaSemiBold.json"}) {
    auto* asset = Resources::Load<ui::FontAsset>(font);
    ASSERT_NE(asset, nullptr);
    ASSERT_TRUE(asset->isValid()) << font;
    for (const auto& entry : data->localizationDictionary.entries()) {
      for (const auto& [language, text] : entry.value.texts) {
        for (char32_t c : Decode(text)) {
          // A line break is not drawn, and the backslash is the first half of a written "\n" pair.
          // The n after it is still checked, like any other letter.
          if (c == U'\n' || c == U'\\') continue;
          EXPECT_TRUE(asset->HasGlyph(c)) << font << " lacks U+" << std::hex << static_cast<uint32_t>(c) << " of "
                                          << entry.tag;
        }
      }
    }
    // These are checked whether or not the present texts use them, so a later Spanish text does
    // not meet a missing glyph.
    for (char32_t c : std::u32string(U"¡¿ñÑáéíóúÁÉÍÓÚü")) EXPECT_TRUE(asset->HasGlyph(c)) << font;
    EXPECT_FALSE(asset->HasGlyph(U'\u4E2D')) << "a character the font lacks is told apart";
  }
}

// Only two fonts are listed in the scene. Asking for the regular one gives null, although its file
// is among the assets, so GetFont does not load a font the list leaves out.
TEST_F(ShippedTextsTest, TheFontManagerFindsAFontByItsKindsName) {
  LoadScene(R"j({"objects": [{"name": "Fonts", "components": [{"type": "FontManager",
      "fonts": ["fonts/OdudaBold.json", "fonts/OdudaSemiBold.json"]}]}]})j");
  FontManager* fonts = FontManager::Instance();
  ASSERT_NE(fonts, nullptr);
  ASSERT_NE(fonts->GetFont(FontType::OdudaSemiBold), nullptr);
  EXPECT_EQ(fonts->GetFont(FontType::OdudaSemiBold)->assetPath(), "fonts/OdudaSemiBold.json");
  EXPECT_EQ(fonts->GetFont(FontType::OdudaRegular), nullptr);
}

}  // namespace
}  // namespace cantoss
