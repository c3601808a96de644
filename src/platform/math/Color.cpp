/*
 * Converts colours between RGB, HSV, 8-bit and HTML text forms, and prints them. The parser fills
 * local digit and channel buffers first and assigns the caller's colour only once the whole text
 * has been accepted. Formatting goes the other way through Color32, whose constructor clamps and
 * rounds, so Hex only ever splits finished bytes. No function here keeps state between calls; the
 * name table is constant.
 */
#include "platform/math/Color.h"

#include <array>
#include <ostream>

namespace cantoss {

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  Color c;
  if (S <= 0) {
    // Without saturation the hue has no effect, so H is not even read: every channel is V.
    c = {V, V, V, 1};
  } else {
    const float h = (H - std::floor(H)) * 6.0f;  // sector 0..6, hue wraps round
    // The modulo catches rounding: for H = -1e-9 the wrapped hue rounds to 1.0, h becomes 6 and
    // the sector would be 6, but 6 % 6 gives red again.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
    switch (sector) {
      case 0: c = {V, t, p, 1}; break;
      case 1: c = {q, V, p, 1}; break;
      case 2: c = {p, V, t, 1}; break;
      case 3: c = {p, q, V, 1}; break;
      case 4: c = {t, p, V, 1}; break;
      default: c = {V, p, q, 1}; break;
    }
  }
  // Only r, g and b need clamping, since alpha was set to 1 in every branch.
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

void Color::RGBToHSV(Color rgb, float& H, float& S, float& V) {
  const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
  const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
  const float delta = max - min;
  V = max;
  S = max > 0 ? delta / max : 0;
  // Leaving here for grays keeps delta out of the divisions below, where it would be zero.
  if (delta <= 0) {
    H = 0;
    return;
  }
  float h;
  // Exact comparison works because max is a copy of one of the channels. Ties take the earlier
  // branch: yellow (1, 1, 0) goes through red and gives 1 / 6.
  if (max == rgb.r) {
    h = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    h = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    h = 4.0f + (rgb.r - rgb.g) / delta;
  }
  h /= 6.0f;
  // Hues between magenta and red come out negative: (1, 0, 1) gives -1 / 6, which wraps to 5 / 6.
  if (h < 0) h += 1.0f;
  H = h;
}

namespace ColorUtility {

namespace {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Folds ASCII letters only and ignores the locale, so matching behaves the same on every system.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

struct NamedColor {
  std::string_view name;
  Color32 value;
};

// Searched from the front by TryParseHtmlString; synonyms such as cyan and aqua have an entry
// each.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {255, 0, 0}},       {"cyan", {0, 255, 255}},      {"blue", {0, 0, 255}},
    {"darkblue", {0, 0, 160}},  {"lightblue", {173, 216, 230}}, {"purple", {128, 0, 128}},
    {"yellow", {255, 255, 0}},  {"lime", {0, 255, 0}},        {"fuchsia", {255, 0, 255}},
    {"white", {255, 255, 255}}, {"silver", {192, 192, 192}},  {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},  {"black", {0, 0, 0}},         {"orange", {255, 165, 0}},
    {"brown", {165, 42, 42}},   {"maroon", {128, 0, 0}},      {"green", {0, 128, 0}},
    {"olive", {128, 128, 0}},   {"navy", {0, 0, 128}},        {"teal", {0, 128, 128}},
    {"aqua", {0, 255, 255}},    {"magenta", {255, 0, 255}},
}};

std::string Hex(Color32 c, bool withAlpha) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t parts[4] = {c.r, c.g, c.b, c.a};
  std::string out;
  for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
    // High half first: 165 is 10 * 16 + 5, written as A5.
    out += kDigits[parts[i] >> 4];
    out += kDigits[parts[i] & 0xF];
  }
  return out;
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& color) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const NamedColor& named : kNamedColors) {
      if (EqualsIgnoreCase(text, named.name)) {
        color = named.value;
        return true;
      }
    }
    return false;
  }
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8];
  for (size_t i = 0; i < n; ++i) {
    values[i] = HexDigit(digits[i]);
    // A bad digit stops the parse before color is touched.
    if (values[i] < 0) return false;
  }
  // Alpha starts opaque, so the 3 and 6 digit forms need no case of their own.
  uint8_t channels[4] = {0, 0, 0, 255};
  const bool shortForm = n <= 4;
  const size_t count = shortForm ? n : n / 2;
  for (size_t i = 0; i < count; ++i) {
    // #RGB doubles each digit: #F80 is #FF8800.
    channels[i] = static_cast<uint8_t>(shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1]);
  }
  color = Color32(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string ToHtmlStringRGB(Color color) { return Hex(Color32(color), false); }
std::string ToHtmlStringRGBA(Color color) { return Hex(Color32(color), true); }

}  // namespace ColorUtility

std::ostream& operator<<(std::ostream& out, Color c) {
  return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
std::ostream& operator<<(std::ostream& out, Color32 c) {
  // The casts make the stream print numbers; a uint8_t would be written as a character.
  return out << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
             << ')';
}

}  // namespace cantoss
