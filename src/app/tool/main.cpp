// cantoss-tool: authoring and inspection commands for designers and support staff.
#include <algorithm>
#include <cstdio>

#include "ToolCommand.h"

namespace cantoss::tool {

namespace {
// The table is a local static, built on first use: commands register from static constructors in
// other files, whose order is unspecified, and a plain global might not exist yet.
std::vector<const ToolCommand*>& Table() {
  static std::vector<const ToolCommand*> table;
  return table;
}
}  // namespace

ToolCommand::ToolCommand(std::string_view n, std::string_view s, ToolMain r) : name(n), summary(s), run(r) {
  // The table keeps the bare pointer, so a ToolCommand must live as long as the program.
  Table().push_back(this);
}

const std::vector<const ToolCommand*>& AllToolCommands() { return Table(); }

bool WantsHelp(const ToolArgs& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace cantoss::tool

namespace {
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: cantoss-tool COMMAND [ARGS...]\n\ncommands:\n");
  // A copy, so that sorting for display leaves the shared table alone.
  auto commands = cantoss::tool::AllToolCommands();
  std::sort(commands.begin(), commands.end(), [](auto* a, auto* b) { return a->name < b->name; });
  for (const auto* c : commands) {
    // A string_view need not end in a zero byte, so each length is passed as the precision.
    std::fprintf(out, "  %-10.*s %.*s\n", static_cast<int>(c->name.size()), c->name.data(),
                 static_cast<int>(c->summary.size()), c->summary.data());
  }
  std::fprintf(out, "\n'cantoss-tool COMMAND --help' tells more about one command.\n");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  for (const auto* c : cantoss::tool::AllToolCommands()) {
    if (c->name == name) {
      // With no further arguments argv + 2 equals argv + argc, and the command gets an empty list.
      return c->run(cantoss::tool::ToolArgs(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "cantoss-tool: unknown command '%s'\n\n", name.c_str());
  PrintUsage(stderr);
  return 2;
}
