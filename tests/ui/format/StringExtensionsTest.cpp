/*
 * Checks the amount formatters, the character filters and the substring searches against fixed
 * tables. The int64_t formatters share one signature and run through ExpectAll; the float overload
 * has a case type and a loop of its own, since its bounds and rounding differ. Many rows stand on
 * either side of a bound where the unit or the number of decimals changes, so a shifted bound or
 * offset shows up there. The loops add the input to the failure message, because their rows share
 * one source line.
 */
#include "ui/format/StringExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace cantoss {
namespace {

struct IntCase {
  int64_t n;
  const char* text;
};

// Negating kMin overflows int64_t, so its rows catch a formatter that works through the absolute
// value.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Uses EXPECT, so a wrong row does not hide the rows after it.
void ExpectAll(std::string (*format)(int64_t), const std::vector<IntCase>& cases) {
  for (const IntCase& c : cases) {
    EXPECT_EQ(format(c.n), c.text) << "amount " << c.n;
  }
}

// Pins the int64_t overload and gives it the signature that ExpectAll takes.
std::string FormatInt64(int64_t n) { return StringExtensions::FormatNumber(n); }

// Negative amounts and those below 1,000 stay plain digits. Above that the texts come out as if an
// offset of half the last shown digit were taken off before rounding: 1,239 - 5 = 1,234 reads
// "1.23K", and 1,000 - 5 = 995 still rounds up to "1K". Billions show one decimal and do round, so
// 1.94 gives "1.9B" and 1.96 gives "2B". B is the largest unit, hence "1000B".
TEST(FormatNumber, FollowsItsTableAcrossEveryRowAndBound) {
  ExpectAll(FormatInt64, {
      {0, "0"}, {-5, "-5"}, {-123456789, "-123456789"}, {kMin, "-9223372036854775808"},
      {999, "999"},
      {1'000, "1K"}, {1'234, "1.23K"}, {1'239, "1.23K"}, {1'005, "1K"}, {1'015, "1.01K"},
      {9'999, "9.99K"},
      {10'000, "10K"}, {12'345, "12.3K"}, {10'149, "10.1K"}, {99'999, "99.9K"},
      {100'000, "100K"},
      {123'999, "123K"}, {999'999, "999K"},
      {1'000'000, "1M"}, {1'234'567, "1.23M"}, {9'999'999, "9.99M"},
      {10'000'000, "10M"}, {12'345'678, "12.3M"}, {99'999'999, "99.9M"},
      {100'000'000, "100M"}, {999'999'999, "999M"},
      {1'000'000'000, "1B"}, {1'940'000'000, "1.9B"}, {1'960'000'000, "2B"},
      {2'500'000'000, "2.5B"}, {1'000'000'000'000, "1000B"},
      {kMax, "9223372036.8B"},
  });
}

TEST(FormatNumber, UnsignedAmountsKeepTheirValue) {
  EXPECT_EQ(StringExtensions::FormatNumber(uint64_t{1'234}), "1.23K");
  EXPECT_EQ(StringExtensions::FormatNumber(static_cast<uint64_t>(kMax)), "9223372036.8B");
  // Past the int64 range the amount stays positive rather than wrapping to "-1".
  EXPECT_EQ(StringExtensions::FormatNumber(uint64_t{9'223'372'036'854'775'808u}), "9223372036.8B");
  EXPECT_EQ(StringExtensions::FormatNumber(std::numeric_limits<uint64_t>::max()), "18446744073.7B");
}

TEST(FormatNumber, NarrowIntegersTakeTheIntegerTable) {
  // An int32_t converts equally well to int64_t, uint64_t and float, so overloads for those three
  // alone would make this call ambiguous; that it compiles is part of the check. The text tells
  // the tables apart, as the float one would give "1234.00".
  EXPECT_EQ(StringExtensions::FormatNumber(int32_t{1'234}), "1.23K");
  EXPECT_EQ(StringExtensions::FormatNumber(int32_t{-7}), "-7");
  EXPECT_EQ(StringExtensions::FormatNumber(uint32_t{4'000'000'000u}), "4B");
  EXPECT_EQ(StringExtensions::FormatNumber(static_cast<long long>(12'345)), "12.3K");
}

// Units change later here: thousands run on to 10 million and millions to 10 billion. The text
// therefore steps back at 1,000,000, which less an offset of 5,000 is 995,000 and reads "995K",
// just after 999,999 has read "999K". The same happens at 1,000,000,000 with "995M".
TEST(FormatNumberOver10K, FollowsItsTableAcrossEveryRowAndBound) {
  ExpectAll(StringExtensions::FormatNumberOver10K, {
      {kMin, "-9223372036854775808"}, {-20'000, "-20000"}, {0, "0"}, {9'999, "9999"},
      {10'000, "10K"}, {10'049, "10K"}, {15'678, "16K"}, {99'999, "100K"},
      {100'000, "100K"}, {999'999, "999K"},
      {1'000'000, "995K"}, {1'234'567, "1230K"}, {9'999'999, "9995K"},
      {10'000'000, "10M"}, {12'345'678, "12M"}, {99'999'999, "100M"},
      {999'999'999, "999M"}, {1'000'000'000, "995M"}, {9'999'999'999, "9995M"},
      {10'000'000'000, "10B"}, {12'600'000'000, "13B"}, {12'549'999'999, "12B"},
      {kMax, "9223372037B"},
  });
}

// The offset moves the rounding point a little past the half: 1,504 - 5 = 1,499 gives "1K", while
// 1,505 - 5 = 1,500 gives "2K". Likewise 2,500,000,000 gives "2B" and 2,505,000,000 gives "3B".
TEST(FormatNumberNoDecimals, FollowsItsTableAcrossEveryRowAndBound) {
  ExpectAll(StringExtensions::FormatNumberNoDecimals, {
      {kMin, "-9223372036854775808"}, {-1'234, "-1234"}, {0, "0"}, {999, "999"},
      {1'000, "1K"}, {1'234, "1K"}, {1'504, "1K"}, {1'505, "2K"}, {9'999, "10K"},
      {99'999, "100K"}, {999'999, "999K"},
      {1'000'000, "1M"}, {1'234'567, "1M"}, {9'999'999, "10M"}, {999'999'999, "999M"},
      {1'000'000'000, "1B"}, {2'500'000'000, "2B"}, {2'505'000'000, "3B"},
      {kMax, "9223372037B"},
  });
}

// Zero gives an empty text, not "0". Negative amounts stay grouped digits down to kMin, and from
// 10,000,000 the rows read as they do under FormatNumber.
TEST(FormatNumberOverTenMillion, GroupsUpToTenMillionThenShortens) {
  ExpectAll(StringExtensions::FormatNumberOverTenMillion, {
      {0, ""}, {7, "7"}, {999, "999"}, {1'000, "1,000"}, {1'234'567, "1,234,567"},
      {9'999'999, "9,999,999"}, {-1, "-1"}, {-1'234, "-1,234"},
      {kMin, "-9,223,372,036,854,775,808"},
      {10'000'000, "10M"}, {12'345'678, "12.3M"}, {kMax, "9223372036.8B"},
  });
}

struct FloatCase {
  float n;
  const char* text;
};

// Fixed-point with two decimals lasts up to 10,000, where the integer table shortens from 1,000,
// and negative amounts keep it at any size listed. A negative that rounds to zero loses its sign.
// Billions keep two decimals, so 1.96e9 is "1.96B" here and "2B" as an integer. The largest float
// shows seven digits, 3402823, and then zeros.
TEST(FormatNumberFloat, FollowsItsTableAcrossEveryRowAndBound) {
  const FloatCase cases[] = {
      {0.0f, "0.00"}, {-0.0f, "0.00"}, {0.1f, "0.10"}, {1234.5f, "1234.50"},
      {-1.5f, "-1.50"}, {-0.001f, "0.00"}, {-20'000.0f, "-20000.00"},
      {0.125f, "0.13"}, {-0.125f, "-0.13"},  // exact binary halves round away from zero
      {9'999.99f, "9999.99"}, {9'999.999f, "10000.00"},  // still below 1e4: fixed-point
      {1e4f, "10K"}, {12'345.0f, "12.3K"}, {99'999.0f, "99.9K"},
      {1e5f, "100K"}, {123'999.0f, "123K"}, {999'999.0f, "999K"},
      {1e6f, "1M"}, {1'234'567.0f, "1.23M"}, {9'999'999.0f, "9.99M"},
      {1e7f, "10M"}, {12'345'678.0f, "12.3M"},
      {1e8f, "100M"}, {999'999'999.0f, "1B"},  // that float is 1e9 exactly
      {123'999'000.0f, "123M"},
      {1e9f, "1B"}, {1.96e9f, "1.96B"}, {2.5e9f, "2.5B"}, {2.499e9f, "2.49B"},
      {std::numeric_limits<float>::max(), "340282300000000000000000000000B"},
      {std::numeric_limits<float>::lowest(), "-340282300000000000000000000000000000000.00"},
      {std::numeric_limits<float>::denorm_min(), "0.00"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(StringExtensions::FormatNumber(c.n), c.text) << "amount " << c.n;
  }
}

TEST(FormatNumberFloat, CarriesSevenSignificantDigitsIntoTheRounding) {
  // 1.005f is 1.00499999523...: the seven digits 1.005000 round up, the raw binary would not.
  EXPECT_EQ(StringExtensions::FormatNumber(1.005f), "1.01");
  // 2.675f also lies just under its decimal, at 2.67499995..., and its seven digits 2.675000 round
  // up.
  EXPECT_EQ(StringExtensions::FormatNumber(2.675f), "2.68");
  // 123999.97f less the offset is 123499.96875, whose seven digits are 123500.0: "124K".
  EXPECT_EQ(StringExtensions::FormatNumber(123'999.97f), "124K");
}

TEST(FormatNumberFloat, NonFiniteValuesReadAsTheirNames) {
  // NaN compares false with any bound, so range checks alone would let it fall through to the last
  // row.
  EXPECT_EQ(StringExtensions::FormatNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(StringExtensions::FormatNumber(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(StringExtensions::FormatNumber(-std::numeric_limits<float>::infinity()), "-Infinity");
}

// A process locale with "," as its decimal point and "." between groups changes nothing.
TEST(FormatNumber, IgnoresTheProcessLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The characters are group sizes by value: "\3" means groups of three, whereas "3" would mean
    // 51.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale owns the facet and deletes it with its last reference, so nothing here does.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string shortText = StringExtensions::FormatNumber(int64_t{1'234});
  const std::string floatText = StringExtensions::FormatNumber(1234.5f);
  const std::string grouped = StringExtensions::FormatNumberOverTenMillion(1'234'567);
  // Restored before the expectations, so that neither their messages nor later tests run under the
  // comma locale.
  std::locale::global(previous);
  EXPECT_EQ(shortText, "1.23K");
  EXPECT_EQ(floatText, "1234.50");
  EXPECT_EQ(grouped, "1,234,567");
}

// The point and the underscore are the marks that stay; the hyphen goes. The second function drops
// the point as well but keeps the underscore. Accented letters go whole, with no base letter left
// behind: "Ünïcødé" leaves "ncd".
TEST(RemoveSpecialCharacters, KeepsAsciiLettersDigitsAndTheAllowedMarks) {
  struct Case {
    const char* in;
    const char* kept;
    const char* keptWithoutPoint;
  };
  const Case cases[] = {
      {"a.b-c_d 9!", "a.bc_d9", "abc_d9"},
      {"", "", ""},
      {"Ünïcødé ñ.txt", "ncd.txt", "ncdtxt"},  // letters outside ASCII are removed
      {"€100 ⅓", "100", "100"},
      {"tab\there\nline", "tabhereline", "tabhereline"},
      {"AZaz09._", "AZaz09._", "AZaz09_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensions::RemoveSpecialCharacters(c.in), c.kept) << c.in;
    EXPECT_EQ(StringExtensions::RemoveSpecialCharactersAndPunctuaction(c.in), c.keptWithoutPoint) << c.in;
  }
}

// The modes that ignore case fold Greek, Cyrillic and Polish letters too, not just ASCII, but an
// accent still counts, so "CAFÉ" does not contain "cafe". The empty string is found in any source,
// even an empty one.
TEST(Contains, MatchesByModeAndFindsTheEmptyString) {
  using SC = StringComparison;
  struct Case {
    const char* source;
    const char* toCheck;
    SC comp;
    bool contained;
  };
  // Literals such as "a\xff" "b" are split because a hex escape runs on through hex digits and
  // would swallow the b. In the last row a lone lead byte must not match the full two-byte letter
  // that starts with it.
  const Case cases[] = {
      {"PlayButton", "Button", SC::Ordinal, true},
      {"PlayButton", "button", SC::Ordinal, false},
      {"PlayButton", "button", SC::OrdinalIgnoreCase, true},
      {"PlayButton", "BUTTON", SC::CurrentCultureIgnoreCase, true},
      {"PlayButton", "button", SC::InvariantCulture, false},
      {"PlayButton", "", SC::Ordinal, true},
      {"", "", SC::OrdinalIgnoreCase, true},
      {"", "a", SC::OrdinalIgnoreCase, false},
      {"Play", "PlayButton", SC::OrdinalIgnoreCase, false},
      {"CAFÉ CON LECHE", "café", SC::OrdinalIgnoreCase, true},
      {"Ελληνικά", "ΕΛΛΗΝΙΚΆ", SC::InvariantCultureIgnoreCase, true},
      {"Привет", "ПРИВЕТ", SC::OrdinalIgnoreCase, true},
      {"ŁÓDŹ", "łódź", SC::OrdinalIgnoreCase, true},
      {"CAFÉ", "cafe", SC::OrdinalIgnoreCase, false},
      {"a\xff" "b", "\xff" "B", SC::OrdinalIgnoreCase, true},  // stray bytes match themselves
      {"a\xc3" "b", "\xc3\xa9", SC::OrdinalIgnoreCase, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensions::Contains(c.source, c.toCheck, c.comp), c.contained)
        << "'" << c.source << "' contains '" << c.toCheck << "' under mode " << static_cast<int>(c.comp);
  }
}

// The answer is the first match in list order: "CASH" passes over cash_icon and gives 2 under
// Ordinal, but stops at 1 when case is ignored.
TEST(FindIndexContains, GivesTheFirstElementThatContainsTheItem) {
  const std::vector<std::string> names = {"shop_icon", "cash_icon", "CASH_ICON_big"};
  EXPECT_EQ(StringExtensions::FindIndexContains(names, "cash", StringComparison::Ordinal), 1);
  EXPECT_EQ(StringExtensions::FindIndexContains(names, "CASH", StringComparison::Ordinal), 2);
  EXPECT_EQ(StringExtensions::FindIndexContains(names, "CASH", StringComparison::OrdinalIgnoreCase), 1);
  EXPECT_EQ(StringExtensions::FindIndexContains(names, "", StringComparison::Ordinal), 0);
  EXPECT_EQ(StringExtensions::FindIndexContains(names, "coin", StringComparison::OrdinalIgnoreCase), -1);
  EXPECT_EQ(StringExtensions::FindIndexContains({}, "cash", StringComparison::Ordinal), -1);
  // An empty item matches any element, yet an empty list has none to point to, so the result is -1
  // and not 0.
  EXPECT_EQ(StringExtensions::FindIndexContains({}, "", StringComparison::Ordinal), -1);
}

}  // namespace
}  // namespace cantoss
