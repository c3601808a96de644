// Amounts given as text to the formatting operations (cantoss-tool format NAME VALUE), and
// every bit pattern of an amount given straight to the formatters.
// Input: "NAME\nVALUE", or a bare VALUE tried with every operation.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ui/format/FormatByName.h"
#include "ui/format/StringExtensions.h"

namespace {
void Check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

void CheckResult(const cantoss::FormatByNameResult& result) {
  // A failure always says why; a success never carries an error.
  Check(result.ok == result.error.empty());
  Check(result.error.find('\n') == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('\n');
  if (split != std::string_view::npos) {
    CheckResult(cantoss::FormatByName(text.substr(0, split), text.substr(split + 1)));
  } else {
    for (std::string_view name : cantoss::FormatOperationNames()) {
      CheckResult(cantoss::FormatByName(name, text));
    }
  }

  if (size >= sizeof(int64_t)) {
    int64_t n = 0;
    uint64_t u = 0;
    float f = 0;
    std::memcpy(&n, data, sizeof(n));
    std::memcpy(&u, data, sizeof(u));
    std::memcpy(&f, data, sizeof(f));
    // The longest text is a lowest-int64 or lowest-float written in full.
    Check(cantoss::StringExtensions::FormatNumber(n).size() <= 20);
    Check(cantoss::StringExtensions::FormatNumber(u).size() <= 20);
    Check(cantoss::StringExtensions::FormatNumber(f).size() <= 43);
    Check(cantoss::StringExtensions::FormatNumberOver10K(n).size() <= 20);
    Check(cantoss::StringExtensions::FormatNumberNoDecimals(n).size() <= 20);
    Check(cantoss::StringExtensions::FormatNumberOverTenMillion(n).size() <= 26);
  }
  cantoss::StringExtensions::RemoveSpecialCharacters(text);
  if (split != std::string_view::npos) {
    cantoss::StringExtensions::Contains(text.substr(split + 1), text.substr(0, split),
                                        cantoss::StringComparison::OrdinalIgnoreCase);
  }
  return 0;
}
