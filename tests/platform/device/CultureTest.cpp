// The desktop's language from the locale environment and the cultures behind LCIDs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "platform/device/Culture.h"

namespace cantoss::device {
namespace {

// Puts the three locale variables back as they were, whatever a case set.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // Clears the variables as well as saving them, so the locale of the machine running the tests
  // cannot decide a case.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNames[i]);
      // Copied into a string because the pointer from getenv may not survive later changes to the
      // environment. An empty optional means the variable was unset, which differs from one set to
      // an empty string.
      _saved[i] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(kNames[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (_saved[i]) {
        setenv(kNames[i], _saved[i]->c_str(), 1);
      } else {
        // A variable that was absent has to be removed again; setting it to an empty string would
        // leave it present.
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::optional<std::string> _saved[3];
};

// A null lcAll or lcMessages means the variable is unset, while "" means set but empty. The loop
// uses lang without a null check, so every row must supply it.
struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  int lcid;
  const char* name;
  const char* englishName;
  const char* twoLetter;
};

TEST_F(LocaleEnvironment, TheFirstSetVariableDecidesAndStrangeLocalesAreInvariant) {
  // A regional LCID here is the language code plus a multiple of 1024: 2058 is 2 * 1024 + 10,
  // Spanish of Mexico, and 3082 is 3 * 1024 + 10, Spanish of Spain. The neutral language is the
  // low part alone, 10.
  const LocaleCase cases[] = {
      {nullptr, nullptr, "es_MX.UTF-8", 2058, "es-MX", "Spanish (Mexico)", "es"},
      {nullptr, nullptr, "es_ES.UTF-8", 3082, "es-ES", "Spanish (Spain)", "es"},
      {nullptr, nullptr, "en_US.UTF-8", 1033, "en-US", "English (United States)", "en"},
      {nullptr, nullptr, "de_DE@euro", 1031, "de-DE", "German (Germany)", "de"},
      {nullptr, nullptr, "es-MX", 2058, "es-MX", "Spanish (Mexico)", "es"},
      {nullptr, nullptr, "es", 10, "es", "Spanish", "es"},
      // A known language in a territory with no code of its own: the neutral language.
      {nullptr, nullptr, "es_ZZ.UTF-8", 10, "es", "Spanish", "es"},
      // LC_ALL over LC_MESSAGES over LANG; an empty one does not count.
      {"de_DE.UTF-8", "es_MX.UTF-8", "en_US.UTF-8", 1031, "de-DE", "German (Germany)", "de"},
      {"", "es_MX.UTF-8", "en_US.UTF-8", 2058, "es-MX", "Spanish (Mexico)", "es"},
      {"", "", "en_US.UTF-8", 1033, "en-US", "English (United States)", "en"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " + c.lang);
    // Every row sets or unsets all three variables, so nothing carries over from the row before.
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1); else unsetenv("LC_ALL");
    if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1); else unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    // The environment changes between rows within one process, so an answer remembered from the
    // first call would fail here.
    const Culture culture = CurrentUICulture();
    EXPECT_EQ(culture.lcid, c.lcid);
    EXPECT_EQ(culture.name, c.name);
    EXPECT_EQ(culture.englishName, c.englishName);
    EXPECT_EQ(culture.twoLetterIsoLanguageName, c.twoLetter);
    EXPECT_EQ(CurrentUICultureLcid(), c.lcid);
  }
}

TEST_F(LocaleEnvironment, NoLanguageAtAllIsTheInvariantCulture) {
  // Must outlive the array below, which keeps only a pointer into it.
  const std::string tooLong(500, 'e');
  // Some of these name no language, some have the right form but an unknown language, and the rest
  // are malformed. "es MX" shows that a bad character rejects the whole value; it is not cut down
  // to "es".
  const char* invariant[] = {"C", "POSIX", "C.UTF-8", "xx_YY.UTF-8", "zz", "../../etc/passwd", "es MX", "@", ".", "_",
                             "es_MX;rm -rf", tooLong.c_str()};
  for (const char* lang : invariant) {
    SCOPED_TRACE(lang);
    // Setting LANG alone is enough, since SetUp has cleared the two variables that rank above it.
    setenv("LANG", lang, 1);
    const Culture culture = CurrentUICulture();
    EXPECT_EQ(culture.lcid, kInvariantLcid);
    EXPECT_EQ(culture.name, "");
    EXPECT_EQ(culture.englishName, "Invariant Language (Invariant Country)");
    EXPECT_EQ(culture.twoLetterIsoLanguageName, "iv");
    EXPECT_EQ(CurrentUICultureLcid(), kInvariantLcid);
  }
  unsetenv("LANG");
  EXPECT_EQ(CurrentUICulture().lcid, kInvariantLcid);
  EXPECT_EQ(CurrentUICultureLcid(), kInvariantLcid);
}

TEST(CultureFromLcid, NeutralAndRegionalCodesResolveAndUnknownOnesDoNot) {
  const struct {
    int lcid;
    const char* name;
    const char* englishName;
    const char* twoLetter;
  } cases[] = {
      {9, "en", "English", "en"},
      {10, "es", "Spanish", "es"},
      {7, "de", "German", "de"},
      {1033, "en-US", "English (United States)", "en"},
      // Spain's traditional sort order is still Spanish of Spain.
      {1034, "es-ES", "Spanish (Spain)", "es"},
      {3082, "es-ES", "Spanish (Spain)", "es"},
      {2058, "es-MX", "Spanish (Mexico)", "es"},
      {1028, "zh-Hant-TW", "Chinese (Traditional, Taiwan)", "zh"},
      {kInvariantLcid, "", "Invariant Language (Invariant Country)", "iv"},
  };
  // The second round asks a module opened again after a release: the answers are the same.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load" : "after a release");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.lcid);
      const std::optional<Culture> culture = CultureFromLcid(c.lcid);
      // Asserted rather than expected, because the lines below dereference the optional.
      ASSERT_TRUE(culture.has_value());
      // The LCID returned is the one asked for, even where two share a name: 1034 and 3082 both
      // give es-ES, yet each keeps its own number.
      EXPECT_EQ(culture->lcid, c.lcid);
      EXPECT_EQ(culture->name, c.name);
      EXPECT_EQ(culture->englishName, c.englishName);
      EXPECT_EQ(culture->twoLetterIsoLanguageName, c.twoLetter);
      // The codes alone are the same codes; only the invariant culture keeps its fixed name.
      const std::optional<Culture> codes = CultureFromLcid(c.lcid, CultureNames::CodesOnly);
      ASSERT_TRUE(codes.has_value());
      EXPECT_EQ(codes->lcid, c.lcid);
      EXPECT_EQ(codes->name, c.name);
      EXPECT_EQ(codes->twoLetterIsoLanguageName, c.twoLetter);
      // Without names the English name is left empty, so a caller that wants to show it must not
      // ask for CodesOnly.
      EXPECT_EQ(codes->englishName, c.lcid == kInvariantLcid ? c.englishName : "");
    }
    ReleaseCultures();
  }
  // Covers zero, negatives including a valid code with its sign flipped, and the largest int.
  // These lookups follow the second release, so they start with the cultures released.
  for (int none : {0, -1, -1033, 99999, 0x7fffffff}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(CultureFromLcid(none).has_value());
  }
}

TEST(AllCultures, OneEntryPerLcidEachResolvingToItselfInvariantFirst) {
  const std::vector<Culture> all = AllCultures();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().lcid, kInvariantLcid);
  std::set<int> lcids;
  for (const Culture& c : all) {
    // The second member of insert's result is false when the value was already in the set, which
    // catches a repeated LCID.
    EXPECT_TRUE(lcids.insert(c.lcid).second) << c.lcid;
    EXPECT_FALSE(c.englishName.empty()) << c.lcid;
    // Each listed code must also work as a lookup key, so the list cannot offer one that
    // CultureFromLcid rejects.
    const std::optional<Culture> again = CultureFromLcid(c.lcid);
    ASSERT_TRUE(again.has_value()) << c.lcid;
    EXPECT_EQ(again->twoLetterIsoLanguageName, c.twoLetterIsoLanguageName) << c.lcid;
  }
  for (int expected : {9, 10, 7, 1033, 2058, 3082}) EXPECT_TRUE(lcids.count(expected)) << expected;
}

}  // namespace
}  // namespace cantoss::device
