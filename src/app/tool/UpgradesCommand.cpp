// cantoss-tool upgrades: the upgrade types' curves as numbers, so a designer sees what each
// level costs and gives without playing up to it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ToolCommand.h"
#include "economy/upgrades/UpgradesData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace {

using cantoss::UpgradesData;
using cantoss::UpgradeTypeData;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: cantoss-tool upgrades [--asset FILE]\n\n"
    "Prints each upgrade type of the asset: its levelKey, name and maxUpgradeLevels, then one\n"
    "line per level from 0 to maxUpgradeLevels + 2: the level, the price of the next level\n"
    "(whole dollars) and the amount the level gives.\n\n"
    "--asset FILE  the UpgradesData asset (default: data/upgrades.json of the game's assets\n"
    "              folder)\n\n"
    "exit status: 0 done, 1 bad asset (the reason on standard error), 2 bad usage\n";

// Returns the exit code as well as printing, so a caller can write return Usage(...). An empty
// reason prints the usage text alone.
int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "cantoss-tool upgrades: %s\n\n", why.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

int RunUpgrades(const cantoss::tool::ToolArgs& args) {
  // Tested before any argument is parsed, so --help wins even beside a bad argument, and its text
  // goes to standard output with status 0.
  if (cantoss::tool::WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string asset = cantoss::Application::assetsPath() + "/data/upgrades.json";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--asset") {
      // An empty file name is refused here like a missing one. When --asset is given twice, the
      // last one wins.
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("--asset needs a file");
      asset = args[++i];
    } else {
      return Usage("unknown argument " + args[i]);
    }
  }
  // LoadAsset is given a bare file name, so the file's own folder must become the assets path
  // first: "mods/data/upgrades.json" sets "mods/data" and loads "upgrades.json", and a plain
  // "upgrades.json" sets ".".
  const fs::path p(asset);
  cantoss::Application::SetAssetsPath(p.has_parent_path() ? p.parent_path().string() : ".");
  std::string error;
  const cantoss::TypeInfo* type = cantoss::TypeRegistry::Get().Find(typeid(UpgradesData));
  // The cast gives null both for a failed load and for an asset of another type; when no error
  // text was set, the message below is made from the path.
  const auto* data = dynamic_cast<const UpgradesData*>(cantoss::Resources::LoadAsset(p.filename().string(), type, &error));
  if (data == nullptr) {
    std::fprintf(stderr, "cantoss-tool upgrades: %s\n", error.empty() ? (asset + " is not an UpgradesData asset").c_str() : error.c_str());
    return 1;
  }
  bool first = true;
  for (const auto& [key, upgrade] : data->GetUpgrades()) {
    if (!first) std::fputs("\n", stdout);
    first = false;
    std::printf("%s \"%s\" (maxUpgradeLevels %d%s)\n", key.c_str(), upgrade->name.c_str(), upgrade->maxUpgradeLevels,
                upgrade->isInteger ? ", whole amounts" : "");
    std::printf("%5s %12s %12s\n", "level", "price", "amount");
    // Runs two levels past the maximum to show what the curves give there: a maximum of 3 prints
    // levels 0 to 5.
    for (int32_t level = 0; level <= upgrade->maxUpgradeLevels + 2; ++level) {
      std::printf("%5d %12d %12.3f\n", level, upgrade->PriceAtLevel(level), static_cast<double>(upgrade->AmountAtLevel(level)));
    }
  }
  if (first) std::puts("no upgrade types");
  return 0;
}

}  // namespace

// Constructing this object is what registers the command; nothing calls it by name.
const cantoss::tool::ToolCommand kUpgrades{"upgrades", "print each upgrade type's price and amount by level", RunUpgrades};
