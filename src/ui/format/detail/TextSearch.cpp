#include "ui/format/detail/TextSearch.h"

#include <algorithm>
#include <vector>

namespace cantoss::detail {

namespace {

// A byte that does not start a valid UTF-8 sequence becomes a value above every code point,
// so it only ever matches the same stray byte.
constexpr char32_t kStrayByte = 0x110000;

char32_t SimpleUpperCase(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  }
  if (c == 0xB5) return 0x39C;  // micro sign -> capital mu
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';  // dotless i
  if (c == 0x17F) return 'S';  // long s
  // Latin Extended-A pairs: upper case first, except in the two runs that start odd.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return (c & 1) != 0 ? c - 1 : c;
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) == 0 ? c - 1 : c;
  }
  // Greek, with its accented vowels and final sigma.
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Decodes one UTF-8 sequence at text[i] and advances i past it.
char32_t DecodeAt(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++i;
    return kStrayByte + lead;
  }
  if (i + length > text.size()) {
    ++i;
    return kStrayByte + lead;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kStrayByte + lead;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    ++i;
    return kStrayByte + lead;
  }
  i += length;
  return value;
}

std::vector<char32_t> UpperCaseCodePoints(std::string_view text) {
  std::vector<char32_t> points;
  points.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    points.push_back(SimpleUpperCase(DecodeAt(text, i)));
  }
  return points;
}

}  // namespace

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) {
    return true;
  }
  const std::vector<char32_t> text = UpperCaseCodePoints(haystack);
  const std::vector<char32_t> pattern = UpperCaseCodePoints(needle);
  return std::search(text.begin(), text.end(), pattern.begin(), pattern.end()) != text.end();
}

}  // namespace cantoss::detail
