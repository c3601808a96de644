// ParseJson reads the common case with its own reader and leaves everything else to the JSON
// library: whatever the text, it must accept exactly what the library accepts and build the
// same value, down to the kind of each number, or a scene would read differently depending
// on which path took it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"
#include "support/SameJson.h"

namespace cantoss {
namespace {

using nlohmann::json;
using std::string_literals::operator""s;

TEST(JsonReadTest, ReadsExactlyWhatTheLibraryReads) {
  const std::string cases[] = {
      // numbers: the kinds, the limits of 64 bits, fractions and exponents
      "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "1.5", "-0.0", "2.5E+3", "1e-3", "4E2", "0.1", "3.4028234663852886e38",
      "1e-400", "-1e-400", "4.9e-324", "1e400", "-1e400", "01", "-01", "1.", ".5", "-", "+1", "1e", "1e+",
      "0x10", "1.5.5", "[1-2]", "[1 2]", "[-]", "NaN", "Infinity",
      // strings: escapes, surrogates, UTF-8 as it is and not
      R"("")", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\u4e2d\uD83D\uDE00")", R"("\u0000")",
      R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")", R"("\uD83D\u0041")", R"("\u12")", R"("\u12G4")", R"("\x")",
      "\"caf\xC3\xA9\"", "\"\xE4\xB8\xAD\"", "\"\xF0\x9F\x98\x80\"", "\"\xC0\x80\"", "\"\xC1\xBF\"",
      "\"\xE0\x80\x80\"", "\"\xED\xA0\x80\"", "\"\xEF\xBF\xBF\"", "\"\xF0\x80\x80\x80\"", "\"\xF4\x90\x80\x80\"",
      "\"\xF4\x8F\xBF\xBF\"", "\"\xF5\x80\x80\x80\"", "\"\xC3\"", "\"\xE4\xB8\"", "\"\x80\"", "\"\xFF\"",
      "\"tab\there\"", "\"line\nbreak\"", "\"open", "\"\\",
      // structure: nesting, repeated keys, what may stand between and after values
      "{}", "[]", "{\"a\": [1, {\"b\": null}], \"c\": true}", R"({"k": 1, "k": [2]})", R"({"b": 1, "a": 2})",
      "[1,]", "{\"a\": 1,}", "{,}", "[,1]", "{\"a\" 1}", "{\"a\": }", "{1: 2}", "[1", "{\"a\": 1", "[[]]]",
      " \t\r\n[ 1 ,\n2 ] \n", "[1]\f", "\f[1]", "[1] x", "[1][2]", "", "   ", "true", "false", "null", "tru",
      "nul", "True", "[true false]", "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", "\xEF\xBB\xBF", "[1]\0"s + "x", "\0"s,
  };
  for (const std::string& text : cases) {
    json expected;
    bool libraryReads = true;
    try {
      expected = json::parse(text);
    } catch (const json::exception&) {
      libraryReads = false;
    }
    json out;
    std::string error;
    const bool reads = ParseJson(text, out, error);
    ASSERT_EQ(reads, libraryReads) << text << ": " << error;
    if (reads) {
      EXPECT_TRUE(testing::SameJson(out, expected)) << text << " read as " << out.dump() << ", the library reads " << expected.dump();
    } else {
      EXPECT_FALSE(error.empty()) << text;
    }
  }
}

TEST(JsonReadTest, ReadsTheLastOfRepeatedKeysIntoAFreshValue) {
  // A repeated key's second value replaces the first whole, whatever kind the first was.
  json out;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"k": {"a": 1, "b": [1, 2]}, "k": {"c": 3}, "n": [1], "n": 5})", out, error)) << error;
  EXPECT_EQ(out, json::parse(R"({"k": {"c": 3}, "n": 5})"));
}

}  // namespace
}  // namespace cantoss
