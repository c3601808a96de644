#pragma once
// The game's levelled log. Info, Warning and Error write nothing (the shipped game kept its
// console quiet); ImportantInfo reaches the engine log. Messages use composite placeholders
// {0}, {1}, ... filled from the arguments ({{ and }} stand for braces).
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss {

// One argument as text: numbers as the shortest text that reads back the same value,
// booleans as True / False.
std::string ToLogText(std::string_view v);
std::string ToLogText(const char* v);
std::string ToLogText(const std::string& v);
std::string ToLogText(bool v);
std::string ToLogText(int32_t v);
std::string ToLogText(int64_t v);
std::string ToLogText(uint32_t v);
std::string ToLogText(uint64_t v);
std::string ToLogText(float v);
std::string ToLogText(double v);

// Fills {n} (and {n:format}, whose format part is ignored) from args; a placeholder past
// the arguments stays as written.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

class DebugLog {
 public:
  template <class... A>
  static void Info(std::string_view, const A&...) {}
  template <class... A>
  static void InfoColored(std::string_view, const Color&, const A&...) {}
  template <class... A>
  static void Warning(std::string_view, const A&...) {}
  template <class... A>
  static void Error(std::string_view, const A&...) {}

  template <class... A>
  static void ImportantInfo(std::string_view message, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
      WriteImportant(std::string(message));
    } else {
      WriteImportant(FormatComposite(message, {ToLogText(args)...}));
    }
  }

  // Errors already reported once; created empty and, as it stands, never filled.
  static std::vector<std::string>& seenError();

 private:
  static void WriteImportant(const std::string& text);
};

}  // namespace cantoss
