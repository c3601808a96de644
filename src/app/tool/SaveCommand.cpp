// cantoss-tool save: inspect and write gameData.sv files.
#include <cstdio>
#include <string>
#include <string_view>

#include "ToolCommand.h"
#include "economy/save/PlayerData.h"
#include "economy/save/PlayerDataJson.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/SaveFileIo.h"

namespace {

using cantoss::tool::ToolArgs;

// Converts player records between the binary save format and one line of JSON. RunSave picks the
// subcommand; Dump goes from file bytes through the decoder to JSON, and Write takes the same road
// backwards. Both pass through a PlayerData record, so what one prints the other accepts. Write
// has the file replaced only after the JSON has been parsed and encoded. Each handler returns the
// exit status: 0 done, 1 for bad input or a failed write, 2 for bad usage.
constexpr const char* kUsage =
    "usage: cantoss-tool save dump FILE\n"
    "       cantoss-tool save write FILE --json JSON [--library NAME]\n"
    "\n"
    "Save files (gameData.sv in the data folder) hold the player record in the binary\n"
    "format of the .NET runtime's formatter. 'save dump --help' and 'save write --help'\n"
    "tell more.\n";

constexpr const char* kDumpUsage =
    "usage: cantoss-tool save dump FILE\n"
    "\n"
    "Prints the record in FILE as one line of JSON, its fields by name in file order:\n"
    "  {\"score\":0,\"highScore\":0,\"cash\":10.0,\"unlockedSkinItems\":[],\"selectedSkinID\":0,\n"
    "   \"soundSetting\":true,\"adsRemoved\":false}\n"
    "cash is the shortest decimal that reads back to the same single-precision value, or\n"
    "\"NaN\", \"Infinity\", \"-Infinity\". A file that is not a sound save: the reason on\n"
    "standard error, exit status 1.\n";

constexpr const char* kWriteUsage =
    "usage: cantoss-tool save write FILE --json JSON [--library NAME]\n"
    "\n"
    "Writes a save file holding the record JSON gives, in the form 'save dump' prints;\n"
    "fields not given keep their defaults (score 0, highScore 0, cash 10.0, no skins,\n"
    "selectedSkinID 0, soundSetting true, adsRemoved false). --library names the code\n"
    "library in the file's library record (default: the game's own). FILE is replaced as a\n"
    "whole, or left untouched when anything is wrong (exit status 1).\n";

// Help that was asked for goes to standard output with status 0; the same text after a mistake
// goes to standard error with status 2, so it does not mix with output a script reads.
int Usage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

int Failed(std::string_view subcommand, const std::string& message) {
  std::fprintf(stderr, "cantoss-tool save %.*s: %s\n", static_cast<int>(subcommand.size()), subcommand.data(),
               message.c_str());
  return 1;
}

int Dump(const ToolArgs& args) {
  if (cantoss::tool::WantsHelp(args)) return Usage(kDumpUsage, true);
  if (args.size() != 1 || args[0].starts_with("-")) return Usage(kDumpUsage, false);
  const std::string& path = args[0];
  // The read is bounded, so a huge file given by mistake does not fill memory.
  cantoss::FileBytes file = cantoss::ReadFileBounded(path, cantoss::kMaxSaveFileBytes);
  // A missing file is tested before the general error so that it gets its own short message.
  if (!file.exists) return Failed("dump", path + ": no such file");
  if (file.error) return Failed("dump", file.error.ToString());
  cantoss::PlayerData record;
  if (cantoss::SaveError error = cantoss::DecodeSaveFile(file.bytes, record)) {
    // The decoder is given only bytes, so the path is filled in here for the message to name the
    // file.
    error.file = path;
    return Failed("dump", error.ToString());
  }
  const std::string line = cantoss::PlayerDataToJson(record) + "\n";
  // Standard output is buffered, so a full disk or a closed pipe may show only at the flush;
  // without it the command could report success for a line that was never written.
  if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return Failed("dump", "cannot write to standard output");
  }
  return 0;
}

int Write(const ToolArgs& args) {
  if (cantoss::tool::WantsHelp(args)) return Usage(kWriteUsage, true);
  std::string path;
  std::string json;
  std::string library(cantoss::kSaveLibraryName);
  // Tells a missing --json from one given an empty value: the first is a usage mistake, the second
  // goes to the JSON reader.
  bool haveJson = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--json" || arg == "--library";
    // Checked before either option steps to the next argument, so ++i below cannot run past the
    // end. The value is taken as it stands, even when it begins with a dash.
    if (takesValue && i + 1 >= args.size()) {
      std::fprintf(stderr, "cantoss-tool save write: %s needs a value\n\n", arg.c_str());
      return Usage(kWriteUsage, false);
    }
    if (arg == "--json") {
      json = args[++i];
      haveJson = true;
    } else if (arg == "--library") {
      library = args[++i];
    } else if (arg.starts_with("-") || !path.empty()) {
      std::fprintf(stderr, "cantoss-tool save write: unexpected argument '%s'\n\n", arg.c_str());
      return Usage(kWriteUsage, false);
    } else {
      path = arg;
    }
  }
  if (path.empty() || !haveJson) return Usage(kWriteUsage, false);

  cantoss::PlayerData record;
  // Fields the JSON leaves out keep the values of the freshly made record.
  if (cantoss::SaveError error = cantoss::PlayerDataFromJson(json, record)) return Failed("write", error.ToString());
  std::vector<std::uint8_t> bytes;
  if (cantoss::SaveError error = cantoss::EncodeSaveFile(record, bytes, library)) {
    return Failed("write", error.ToString());
  }
  if (cantoss::SaveError error = cantoss::WriteFileAtomically(path, bytes)) return Failed("write", error.ToString());
  return 0;
}

int RunSave(const ToolArgs& args) {
  if (args.empty()) return Usage(kUsage, false);
  const ToolArgs rest(args.begin() + 1, args.end());
  if (args[0] == "dump") return Dump(rest);
  if (args[0] == "write") return Write(rest);
  // Tested after the subcommands, so that "save dump --help" reaches Dump and prints its own usage
  // text.
  if (cantoss::tool::WantsHelp(args)) return Usage(kUsage, true);
  std::fprintf(stderr, "cantoss-tool save: unknown subcommand '%s'\n\n", args[0].c_str());
  return Usage(kUsage, false);
}

}  // namespace

static const cantoss::tool::ToolCommand kSave{"save", "inspect and write save files", RunSave};
