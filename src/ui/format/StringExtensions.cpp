#include "ui/format/StringExtensions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ui/format/detail/DecimalText.h"
#include "ui/format/detail/TextSearch.h"

namespace cantoss::StringExtensions {

namespace {

using detail::DecimalText;

// One custom numeric field, "{0:#,,.##}M": each comma in front of the point divides by
// 1000, each "#" after it allows one more decimal, the text after the field is appended.
// The table rows below keep the format strings as the designers wrote them; a malformed
// one fails the build.
struct CustomField {
  int thousands = 0;
  int decimals = 0;
  std::string_view suffix;
};

consteval CustomField Field(std::string_view format) {
  CustomField field;
  if (!format.starts_with("{0:#")) {
    throw "a short-number format starts with {0:#";
  }
  size_t i = 4;
  for (; i < format.size() && format[i] == ','; ++i) {
    ++field.thousands;
  }
  if (i >= format.size() || format[i] != '.') {
    throw "the commas of a short-number format stand right before the point";
  }
  for (++i; i < format.size() && format[i] == '#'; ++i) {
    ++field.decimals;
  }
  if (i >= format.size() || format[i] != '}') {
    throw "only # may follow the point of a short-number format";
  }
  field.suffix = format.substr(i + 1);
  return field;
}

// A row applies to amounts up to and including atMost; the first such row wins. The offset
// is taken off before formatting: where it is half of the last shown unit the text is
// truncated (1239 -> "1.23K"), elsewhere the lowered amount is rounded (1960000000 -> "2B").
struct IntegerRow {
  uint64_t atMost;
  uint64_t offset;
  CustomField field;
};

constexpr uint64_t kAnyAmount = std::numeric_limits<uint64_t>::max();

constexpr IntegerRow kFormatNumberRows[] = {
    {9'999, 5, Field("{0:#,.##}K")},
    {99'999, 50, Field("{0:#,.#}K")},
    {999'999, 500, Field("{0:#,.}K")},
    {9'999'999, 5'000, Field("{0:#,,.##}M")},
    {99'999'999, 50'000, Field("{0:#,,.#}M")},
    {999'999'999, 500'000, Field("{0:#,,.}M")},
    // 5,000,000 and not 50,000,000: billions round to one decimal rather than truncate.
    {kAnyAmount, 5'000'000, Field("{0:#,,,.#}B")},
};

constexpr IntegerRow kOver10KRows[] = {
    {99'999, 50, Field("{0:#,.}K")},
    {999'999, 500, Field("{0:#,.}K")},
    {9'999'999, 5'000, Field("{0:#,.}K")},
    {99'999'999, 50'000, Field("{0:#,,.}M")},
    {999'999'999, 500'000, Field("{0:#,,.}M")},
    {9'999'999'999, 5'000'000, Field("{0:#,,.}M")},
    {kAnyAmount, 50'000'000, Field("{0:#,,,.}B")},
};

constexpr IntegerRow kNoDecimalsRows[] = {
    {9'999, 5, Field("{0:#,.}K")},
    {99'999, 50, Field("{0:#,.}K")},
    {999'999, 500, Field("{0:#,.}K")},
    {9'999'999, 5'000, Field("{0:#,,.}M")},
    {99'999'999, 50'000, Field("{0:#,,.}M")},
    {999'999'999, 500'000, Field("{0:#,,.}M")},
    {kAnyAmount, 5'000'000, Field("{0:#,,,.}B")},
};

// A float row applies to amounts below its bound; float arithmetic throughout.
struct FloatRow {
  float below;
  float offset;
  CustomField field;
};

constexpr float kFixedPointBelow = 1e4f;

constexpr FloatRow kFloatRows[] = {
    {1e5f, 50.0f, Field("{0:#,.#}K")},
    {1e6f, 500.0f, Field("{0:#,.}K")},
    {1e7f, 5'000.0f, Field("{0:#,,.##}M")},
    {1e8f, 50'000.0f, Field("{0:#,,.#}M")},
    {1e9f, 500'000.0f, Field("{0:#,,.}M")},
    {std::numeric_limits<float>::infinity(), 5'000'000.0f, Field("{0:#,,,.##}B")},
};

// The digits a float carries into the rounding (see the header).
constexpr int kFloatSignificantDigits = 7;

std::string PlainNumber(int64_t n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), n);
  (void)ec;  // 20 characters always fit
  return std::string(buffer, end);
}

std::string FormatField(DecimalText value, const CustomField& field) {
  value.ScaleDownByThousands(field.thousands);
  value.RoundToDecimals(field.decimals);
  std::string text = value.ToOptionalDigits(false);
  text += field.suffix;
  return text;
}

// Amounts above the plain range: always positive, so the offset never goes below zero.
template <size_t N>
std::string FormatShort(uint64_t amount, const IntegerRow (&rows)[N]) {
  for (const IntegerRow& row : rows) {
    if (amount <= row.atMost) {
      return FormatField(DecimalText::FromInteger(amount - row.offset, false), row.field);
    }
  }
  return {};  // unreachable: the last row takes any amount
}

template <size_t N>
std::string FormatWithTable(int64_t n, int64_t plainAtMost, const IntegerRow (&rows)[N]) {
  if (n <= plainAtMost) {
    return PlainNumber(n);
  }
  return FormatShort(static_cast<uint64_t>(n), rows);
}

}  // namespace

std::string FormatNumber(int64_t n) { return FormatWithTable(n, 999, kFormatNumberRows); }

std::string FormatNumber(uint64_t n) {
  if (n <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return FormatNumber(static_cast<int64_t>(n));
  }
  return FormatShort(n, kFormatNumberRows);
}

std::string FormatNumber(float n) {
  if (std::isnan(n)) {
    return "NaN";
  }
  if (std::isinf(n)) {
    return n > 0 ? "Infinity" : "-Infinity";
  }
  if (n < kFixedPointBelow) {
    DecimalText value = DecimalText::FromFloat(n, kFloatSignificantDigits);
    value.RoundToDecimals(2);
    return value.ToFixed(2);
  }
  for (const FloatRow& row : kFloatRows) {
    if (n < row.below) {
      const float lowered = n - row.offset;
      return FormatField(DecimalText::FromFloat(lowered, kFloatSignificantDigits), row.field);
    }
  }
  return {};  // unreachable: every finite float is below infinity
}

std::string FormatNumberOver10K(int64_t n) { return FormatWithTable(n, 9'999, kOver10KRows); }

std::string FormatNumberNoDecimals(int64_t n) { return FormatWithTable(n, 999, kNoDecimalsRows); }

std::string FormatNumberOverTenMillion(int64_t n) {
  if (n > 9'999'999) {
    return FormatNumber(n);
  }
  // "##,###,###": grouped in threes, no leading zeros, so 0 gives an empty text.
  return DecimalText::FromInteger(n).ToOptionalDigits(true);
}

namespace {
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Every kept character is ASCII, and no byte of a multi-byte UTF-8 sequence is, so walking
// the bytes keeps exactly what a walk over the UTF-16 units would keep.
template <class Keep>
std::string KeepOnly(std::string_view str, Keep keep) {
  std::string kept;
  kept.reserve(str.size());
  for (char c : str) {
    if (keep(c)) {
      kept.push_back(c);
    }
  }
  return kept;
}
}  // namespace

std::string RemoveSpecialCharacters(std::string_view str) {
  return KeepOnly(str, [](char c) { return IsAsciiLetterOrDigit(c) || c == '.' || c == '_'; });
}

std::string RemoveSpecialCharactersAndPunctuaction(std::string_view str) {
  return KeepOnly(str, [](char c) { return IsAsciiLetterOrDigit(c) || c == '_'; });
}

bool Contains(std::string_view source, std::string_view toCheck, StringComparison comp) {
  switch (comp) {
    case StringComparison::CurrentCultureIgnoreCase:
    case StringComparison::InvariantCultureIgnoreCase:
    case StringComparison::OrdinalIgnoreCase:
      return detail::ContainsIgnoringCase(source, toCheck);
    case StringComparison::CurrentCulture:
    case StringComparison::InvariantCulture:
    case StringComparison::Ordinal:
      break;
  }
  return source.find(toCheck) != std::string_view::npos;
}

int FindIndexContains(std::span<const std::string> list, std::string_view item,
                      StringComparison comparison) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (Contains(list[i], item, comparison)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace cantoss::StringExtensions
