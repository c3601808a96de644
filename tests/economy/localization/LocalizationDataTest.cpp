// The table itself: lookups, the language matching rule, the imports and exports.
#include <gtest/gtest.h>

#include <map>

#include "economy/localization/LocalizationData.h"
#include "economy/localization/LocalizationTextFormats.h"
#include "platform/engine/Log.h"

namespace cantoss {
namespace {

// Fixed cultures, whatever the machine's locale: 9 and 10 neutral, 1034 es-ES, 2058 es-MX,
// 3081 en-AU, 7 German.
class FixedCultures final : public CultureSource {
 public:
  int32_t current = 127;
  int32_t CurrentUICultureLcid() const override { return current; }
  // An id outside the table gives nullopt, which is how a test plays a device language the system
  // does not know.
  std::optional<LocalizationCulture> CultureFromLcid(int32_t lcid) const override {
    // Each entry holds the culture's name and its two-letter code. Regional variants share the
    // code of their neutral language, which is what the matching goes by.
    static const std::map<int32_t, std::pair<const char*, const char*>> table{
        {9, {"en", "en"}}, {10, {"es", "es"}}, {1034, {"es-ES", "es"}}, {2058, {"es-MX", "es"}},
        {3081, {"en-AU", "en"}}, {7, {"de", "de"}}, {127, {"", "iv"}}};
    auto it = table.find(lcid);
    if (it == table.end()) return std::nullopt;
    return LocalizationCulture{lcid, it->second.first, it->second.second};
  }
};

class LocalizationDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source is global and points into this fixture, so TearDown has to clear it before the
    // member is destroyed.
    Cultures::SetSource(&cultures);
    // English comes first and is therefore the default language. Of the two tags below,
    // "result.tied" has no Spanish text, which gives the tests a gap to look up.
    data.languages = {{9, "English"}, {10, "Español"}};
    LocalizedTexts play;
    play.texts = {{9, "PLAY"}, {10, "JUGAR"}};
    data.localizationDictionary.Add("menu.play", play);
    LocalizedTexts onlyEnglish;
    onlyEnglish.texts = {{9, "TIE"}};
    data.localizationDictionary.Add("result.tied", onlyEnglish);
  }
  void TearDown() override { Cultures::SetSource(nullptr); }

  FixedCultures cultures;
  LocalizationData data;
  LogCapture log;
};

TEST_F(LocalizationDataTest, AMissingTagOrTextReadsAsTheTagWithoutFallingBack) {
  EXPECT_EQ(data.GetLocalizedEntry("menu.play", 10), "JUGAR");
  EXPECT_EQ(data.GetLocalizedEntry("result.tied", 10), "result.tied");
  EXPECT_EQ(data.GetLocalizedEntry("nope", 9), "nope");
  EXPECT_EQ(data.GetLocalizedEntry("menu.play"), "PLAY");  // the first listed language
  EXPECT_FALSE(data.HasLocalizedEntry("result.tied", 10));
  data.languages.clear();
  // Without a listed language there is no default to look up, so the tag itself comes back
  // although its texts are still there.
  EXPECT_EQ(data.GetLocalizedEntry("menu.play"), "menu.play");
}

TEST_F(LocalizationDataTest, ADeviceLanguageMapsToTheListedLanguageOfItsTwoLetterCode) {
  // 1034 and 2058 both have the code "es" and map to 10; 3081 has "en" and maps to 9. German, the
  // invariant culture 127 and the unknown 99999 match nothing listed and take the first language,
  // 9.
  const struct {
    int32_t device;
    int32_t expected;
  } cases[] = {{10, 10}, {9, 9}, {1034, 10}, {2058, 10}, {3081, 9}, {7, 9}, {127, 9}, {99999, 9}};
  for (const auto& c : cases) EXPECT_EQ(data.GetPrimaryLanguage(c.device), c.expected) << c.device;
  // With the order turned round, German now gets Spanish, so the fallback goes by position in the
  // list and not by a fixed English.
  data.languages = {{10, "Español"}, {9, "English"}};
  EXPECT_EQ(data.GetPrimaryLanguage(7), 10) << "no match takes the first listed language";
  data.languages.clear();
  EXPECT_EQ(data.GetPrimaryLanguage(10), 0);
}

TEST_F(LocalizationDataTest, TheNextLanguageWrapsAndAnEmptyListKeepsTheLanguage) {
  EXPECT_EQ(data.GetNextLanguage(9), 10);
  EXPECT_EQ(data.GetNextLanguage(10), 9);
  // 7 is not in the list, so stepping on from it starts at the first language.
  EXPECT_EQ(data.GetNextLanguage(7), 9);
  data.languages.clear();
  EXPECT_EQ(data.GetNextLanguage(10), 10);
  EXPECT_TRUE(log.Contains("lists no language"));
}

TEST_F(LocalizationDataTest, InitTurnsBackslashNIntoLineBreaks) {
  LocalizedTexts t;
  // In the C++ source "\\n" is a backslash followed by an n, as typed into a table. The second
  // text has two backslashes before the n: only the last one joins it to make the line break, and
  // the first stays.
  t.texts = {{9, "a\\nb\\n"}, {10, "sin\\\\n"}};
  data.localizationDictionary.Add("multi", t);
  data.Init();
  EXPECT_EQ(data.GetLocalizedEntry("multi", 9), "a\nb\n");
  EXPECT_EQ(data.GetLocalizedEntry("multi", 10), "sin\\\n");
}

TEST_F(LocalizationDataTest, HeaderCellsSplitIntoATrimmedNameAndACode) {
  int32_t code = 0;
  // The split leaves the space before the bracket on the name; the import test below expects
  // "Deutsch" without it, so the trimming happens later.
  EXPECT_EQ(LocalizationData::GetLanguageSplit("English (9)", code), "English ");
  EXPECT_EQ(code, 9);
  EXPECT_EQ(LocalizationData::GetLanguageSplit("Español (10)", code), "Español ");
  EXPECT_EQ(code, 10);
  // The four fail for a code that is not a number, an empty code, a second pair of brackets, and a
  // number too large for int32. On failure the code must keep its old value, which the -1 set
  // before each call shows.
  for (const char* bad : {"Español (x)", "Español ()", "Chinese (Simplified) (4)", "Big (99999999999)"}) {
    code = -1;
    EXPECT_FALSE(LocalizationData::GetLanguageSplit(bad, code)) << bad;
    EXPECT_EQ(code, -1);
  }
}

TEST_F(LocalizationDataTest, ATableImportAddsLanguagesSkipsShortRowsAndExportsInColumnOrder) {
  std::vector<size_t> skipped;
  const LocalizationData::Table table{{"Tags", "Español (10)", "Deutsch (7)"},
                                      {"hello", "hola", "hallo"},
                                      {"short", "x"},
                                      {"bye", "adiós", "tschüss"}};
  // The returned DataError tests true on failure, so ASSERT_FALSE means the import went through. A
  // short row is no failure: it is left out, logged and reported by its index, 2 here because the
  // header counts as 0.
  ASSERT_FALSE(data.UpdateLocalizationDictionary(table, &skipped));
  EXPECT_EQ(skipped, std::vector<size_t>{2});
  EXPECT_TRUE(log.Contains("not importing"));
  // Languages are only added: English stays although the table has no column for it, and Deutsch
  // goes to the end.
  ASSERT_EQ(data.languages.size(), 3u);
  EXPECT_EQ(data.languages[2].Name, "Deutsch");
  EXPECT_EQ(data.GetAllTags(), (std::vector<std::string>{"hello", "bye"}));
  EXPECT_EQ(data.GetLocalizedEntry("menu.play", 9), "menu.play") << "an import replaces every text";
  const LocalizationData::Table exported{
      {"Tags", "English (9)", "Español (10)", "Deutsch (7)"}, {"hello", "hola", "hallo"}, {"bye", "adiós", "tschüss"}};
  EXPECT_EQ(data.GetDataAsList(), exported);
  // An entry's object holds only the languages it has a text for, so English does not appear at
  // all.
  EXPECT_EQ(data.DictionaryToJson(),
            R"j([{"Tags":"hello","Español (10)":"hola","Deutsch (7)":"hallo"},)j"
            R"j({"Tags":"bye","Español (10)":"adiós","Deutsch (7)":"tschüss"}])j");
}

TEST_F(LocalizationDataTest, ARefusedImportChangesNothing) {
  // A copy of the whole asset, compared after each refusal, catches an import that changed some
  // entries or languages before it met the error.
  const std::string before = data.ToAssetJson();
  // A language is known by its code and not its name, so "English (9)" and "Inglés (9)" count as
  // the same column twice.
  const struct {
    const char* what;
    LocalizationData::Table table;
    const char* reason;
  } tables[] = {
      {"header only", {{"Tags", "English (9)"}}, "No data to pull"},
      {"repeated tag", {{"Tags", "English (9)"}, {"a", "1"}, {"a", "2"}}, "is repeated"},
      {"bad header code", {{"Tags", "English (nine)"}, {"a", "1"}}, "not a whole number"},
      {"language twice", {{"Tags", "English (9)", "Inglés (9)"}, {"a", "1", "2"}}, "has a column already"},
  };
  for (const auto& c : tables) {
    const DataError e = data.UpdateLocalizationDictionary(c.table);
    EXPECT_NE(e.message.find(c.reason), std::string::npos) << c.what << ": " << e.message;
    EXPECT_EQ(data.ToAssetJson(), before) << c.what;
  }
  const struct {
    const char* what;
    const char* json;
    const char* reason;
  } jsons[] = {
      {"malformed", R"j([{"Tags": "a", "English (9)": "x")j", "not valid JSON"},
      {"an object", R"j({"Tags": "a"})j", "not an array"},
      {"a number", "3", "not an array"},
      {"repeated tag", R"j([{"Tags": "a", "English (9)": "x"}, {"Tags": "a", "English (9)": "y"}])j", "is repeated"},
      {"bad code", R"j([{"Tags": "a", "English (x)": "x"}])j", "not a whole number"},
  };
  for (const auto& c : jsons) {
    // The comparison below works only as long as ToAssetJson leaves jsonFile out, since that field
    // changes with each case.
    data.jsonFile = c.json;
    const DataError e = data.JsonToDictionary();
    EXPECT_NE(e.message.find(c.reason), std::string::npos) << c.what << ": " << e.message;
    EXPECT_EQ(data.ToAssetJson(), before) << c.what;
  }
  EXPECT_TRUE(log.Contains("No data to pull"));
}

TEST_F(LocalizationDataTest, AJsonImportSkipsObjectsThatAreNotEntriesAndKeepsTheLanguages) {
  // Only "a" and "e" get in. "note" is passed over because it carries no code, "b" is dropped
  // because Tags must be the first member, "c" has no text, 5 and [1] are not objects, and "d" has
  // a nested object for a text. The number 3 is taken as the text "3".
  data.jsonFile = R"j([{"Tags": "a", "English (9)": "A", "note": "n", "Español (10)": "Á"},
                      {"English (9)": "no tag first", "Tags": "b"}, {"Tags": "c"}, 5, [1],
                      {"Tags": "d", "English (9)": {"nested": 1}}, {"Tags": "e", "Deutsch (7)": 3}])j";
  ASSERT_FALSE(data.JsonToDictionary());
  EXPECT_EQ(data.GetAllTags(), (std::vector<std::string>{"a", "e"}));
  EXPECT_EQ(data.GetLocalizedEntry("a", 10), "Á");
  EXPECT_EQ(data.GetLocalizedEntry("e", 7), "3");
  // Unlike the table import, this one does not list a language it meets: the text for 7 can be
  // looked up, but Deutsch is not among the languages.
  EXPECT_EQ(data.languages.size(), 2u);
  data.jsonFile.reset();
  EXPECT_FALSE(data.JsonToDictionary());
  EXPECT_EQ(data.GetAllTags().size(), 2u) << "no JSON file: nothing happens";
}

TEST(LocalizationCsv, QuotedFieldsRoundTripAndBrokenQuotesAreRefused) {
  // The fields cover what forces quoting: a comma, a quote, a line break and a leading space.
  // Inner quotes are doubled, and the empty field is written bare.
  const std::vector<std::vector<std::string>> rows{
      {"Tags", "English (9)"}, {"a,b", "say \"hi\"\nnow"}, {" lead", ""}};
  const std::string csv = localization::WriteCsv(rows);
  EXPECT_EQ(csv, "Tags,English (9)\r\n\"a,b\",\"say \"\"hi\"\"\nnow\"\r\n\" lead\",\r\n");
  std::vector<std::vector<std::string>> back;
  ASSERT_FALSE(localization::ParseCsv(csv, back));
  EXPECT_EQ(back, rows);
  // Reading is looser than writing: a plain line feed ends a row, and the last row needs no line
  // break. The result replaces what the vector held before.
  ASSERT_FALSE(localization::ParseCsv("a,b\nc,d", back));
  EXPECT_EQ(back, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}}));
  // A quote that never closes, a quote inside an unquoted field, and text after a closing quote.
  for (const char* bad : {"\"open", "a\"b,c", "\"x\"y,z"}) {
    EXPECT_TRUE(localization::ParseCsv(bad, back)) << bad;
  }
  size_t at = 0;
  EXPECT_TRUE(localization::IsText("¡¿ñ", at));
  // 0xC3 opens a two-byte UTF-8 sequence whose second byte is missing, and the offset reported is
  // that of the broken byte, 2.
  EXPECT_FALSE(localization::IsText("ok\xC3", at));
  EXPECT_EQ(at, 2u);
  // The length is passed because a plain literal would end at the zero byte and the check would
  // see only "a".
  EXPECT_FALSE(localization::IsText(std::string("a\0b", 3), at));
}

}  // namespace
}  // namespace cantoss
