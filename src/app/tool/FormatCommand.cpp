// cantoss-tool format NAME VALUE: prints VALUE the way the game's UI shows it, to check a
// price or balance text without starting the game.
#include <cstdio>
#include <string>

#include "ToolCommand.h"
#include "ui/format/FormatByName.h"

namespace {

// Formats one value from the command line through the same by-name formatter whose operation list
// the usage text walks. RunFormat deals with help first, then the argument count, then the
// formatting, so a help request succeeds whatever else was typed. Results and requested help go to
// standard output, complaints to standard error, and the exit status tells bad usage from a bad
// value.
void PrintFormatUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: cantoss-tool format NAME VALUE\n\n"
               "Prints VALUE formatted by the operation NAME, exactly as the game shows it\n"
               "(decimal point \".\", group separator \",\", whatever the locale).\n\n"
               "operations:\n");
  for (std::string_view name : cantoss::FormatOperationNames()) {
    const std::string_view input = cantoss::FormatOperationInput(name);
    // A string_view need not end in a NUL, so the length goes along as the precision, which printf
    // takes as an int. The name column is padded to 27 characters.
    std::fprintf(out, "  %-27.*s VALUE is %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(input.size()), input.data());
  }
  std::fprintf(out,
               "\nexamples:\n"
               "  cantoss-tool format FormatNumber 1234            -> 1.23K\n"
               "  cantoss-tool format FormatNumberFloat 1234.5     -> 1234.50\n"
               "  cantoss-tool format FormatNumberOver10K 15678    -> 16K\n"
               "  cantoss-tool format FormatNumberOverTenMillion 1234567 -> 1,234,567\n\n"
               "exit status: 0 printed, 1 VALUE is not a number for NAME, 2 bad usage\n");
}

int RunFormat(const cantoss::tool::ToolArgs& args) {
  if (cantoss::tool::WantsHelp(args)) {
    PrintFormatUsage(stdout);
    return 0;
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "cantoss-tool format: expected NAME VALUE, got %zu argument%s\n\n", args.size(),
                 args.size() == 1 ? "" : "s");
    PrintFormatUsage(stderr);
    return 2;
  }
  const std::string& name = args[0];
  const cantoss::FormatByNameResult result = cantoss::FormatByName(name, args[1]);
  // The formatter reports an unknown name and an unusable value alike through ok, so the name is
  // looked up again below to choose between exit status 2 and 1.
  if (!result.ok) {
    std::fprintf(stderr, "cantoss-tool format: %s\n", result.error.c_str());
    // An unknown operation is a usage mistake; a bad value is bad input.
    return cantoss::IsFormatOperation(name) ? 1 : 2;
  }
  std::printf("%s\n", result.text.c_str());
  return 0;
}

}  // namespace

static const cantoss::tool::ToolCommand kFormat{"format", "print a number the way the game formats it", RunFormat};
