/*
 * Turns log arguments into text, fills them into a message's placeholders and passes the result to
 * the engine log. ImportantInfo in the header converts each argument with a ToLogText overload,
 * joins them through FormatComposite and ends in WriteImportant.
 */
#include "services/DebugLog.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Log.h"

namespace cantoss {

std::string ToLogText(std::string_view v) { return std::string(v); }
// A null pointer gives empty text, because building a std::string from null is undefined.
std::string ToLogText(const char* v) { return v != nullptr ? std::string(v) : std::string(); }
std::string ToLogText(const std::string& v) { return v; }
std::string ToLogText(bool v) { return v ? "True" : "False"; }
std::string ToLogText(int32_t v) { return std::to_string(v); }
std::string ToLogText(int64_t v) { return std::to_string(v); }
std::string ToLogText(uint32_t v) { return std::to_string(v); }
std::string ToLogText(uint64_t v) { return std::to_string(v); }

namespace {
template <class F>
std::string ShortestText(F v) {
  // NaN and the infinities are handled first to get these spellings instead of those of to_chars.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}
}  // namespace

std::string ToLogText(float v) { return ShortestText(v); }
std::string ToLogText(double v) { return ShortestText(v); }

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so {{0}} comes out as {0} and is not filled.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view inside = format.substr(i + 1, close - i - 1);
        // Cuts off a format or alignment part: {1:0.00} leaves the digits 1. Without one, the
        // whole inside is kept.
        const size_t colon = inside.find_first_of(":,");
        std::string_view digits = inside.substr(0, colon);
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole text must be a number within args. Otherwise, as for {} or {x}, the brace is
        // copied and scanning goes on behind it.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::vector<std::string>& DebugLog::seenError() {
  static std::vector<std::string> seen;
  return seen;
}

void DebugLog::WriteImportant(const std::string& text) { Debug::Log(text); }

}  // namespace cantoss
