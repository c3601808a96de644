#pragma once
// One subcommand of cantoss-tool. Each command file ends with a static ToolCommand,
// which adds itself to the table that main() dispatches on:
//
//   static const ToolCommand kSave{"save", "inspect and repair save files", RunSave};
//
// A command gets the arguments after its own name and returns the process exit code:
// 0 on success, 1 on bad input (with the reason on standard error), 2 on bad usage.
#include <string>
#include <string_view>
#include <vector>

namespace cantoss::tool {

using ToolArgs = std::vector<std::string>;
using ToolMain = int (*)(const ToolArgs& args);

struct ToolCommand {
  ToolCommand(std::string_view name, std::string_view summary, ToolMain run);
  std::string_view name;
  std::string_view summary;
  ToolMain run;
};

const std::vector<const ToolCommand*>& AllToolCommands();

// True when args hold --help or -h: each command prints its own usage then.
bool WantsHelp(const ToolArgs& args);

}  // namespace cantoss::tool
