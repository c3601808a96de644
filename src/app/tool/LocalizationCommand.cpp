// cantoss-tool localization: lists, exports and imports the localization table, the way the
// authoring spreadsheet reaches the game.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ToolCommand.h"
#include "economy/localization/LocalizationData.h"
#include "economy/localization/LocalizationTextFormats.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace {

using cantoss::LocalizationData;
namespace fs = std::filesystem;

// Moves the localization table between its asset file and the JSON or CSV text that authors edit.
// RunLocalization checks the whole command line before it loads the asset, then hands the loaded
// table to one of three handlers. Listing and exporting only print from it. Importing changes the
// table in memory first and rewrites the asset file as the last step, so a refusal before that
// leaves the file alone. Reasons go to standard error, which keeps exported text on standard
// output free of them.
constexpr const char* kUsage =
    "usage: cantoss-tool localization languages [--asset FILE]\n"
    "       cantoss-tool localization export --json|--csv [--asset FILE]\n"
    "       cantoss-tool localization import FILE [--asset FILE]\n\n"
    "languages  one line per listed language: the LCID, a tab, the name\n"
    "export     the table on standard output: --json the compact JSON array (one object per\n"
    "           tag, \"Tags\" first, then \"Name (LCID)\": text), --csv the spreadsheet table\n"
    "           (RFC 4180, UTF-8, header \"Tags\" and \"Name (LCID)\" per language)\n"
    "import     fills the table from FILE, a JSON array as export writes it or a CSV table\n"
    "           (chosen by its content; a UTF-8 byte-order mark is accepted). The asset is\n"
    "           replaced whole; a refused import leaves it as it was. Rows too short are\n"
    "           skipped with \"not importing\" on standard error.\n\n"
    "--asset FILE  the LocalizationData asset (default: data/localization.json of the\n"
    "              game's assets folder)\n\n"
    "exit status: 0 done, 1 bad input (the reason on standard error), 2 bad usage\n";

// An empty reason prints the usage text alone. The return value is the exit status, so callers can
// return the call directly.
int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "cantoss-tool localization: %s\n\n", why.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "cantoss-tool localization: %s\n", why.c_str());
  return 1;
}

// Far beyond any table of texts a game ships; a wrong file is refused before it fills memory.
constexpr uintmax_t kMaxImportBytes = uintmax_t{64} << 20;

// Checks the kind and size of the file before opening it, so a folder or a pipe is refused rather
// than read. On failure out is left as it was and error holds the full message.
bool ReadFile(const std::string& path, std::string& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "cannot read " + path + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such file");
    return false;
  }
  // When the size cannot be found, file_size returns the largest uintmax_t, which is over the
  // limit too, so the file is refused here.
  if (fs::file_size(path, ec) > kMaxImportBytes) {
    error = path + ": larger than 64 MB, not a localization table";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The asset at path, read by the game's own loader.
LocalizationData* LoadAsset(const std::string& path, std::string& error) {
  // The loader finds assets by name under the assets folder, so the path is split:
  // "data/localization.json" makes "data" the folder and "localization.json" the name. A bare file
  // name uses the current folder. This changes the assets path for the whole process, so a default
  // path built from it has to be worked out before this call.
  const fs::path p(path);
  cantoss::Application::SetAssetsPath(p.has_parent_path() ? p.parent_path().string() : ".");
  const cantoss::TypeInfo* type = cantoss::TypeRegistry::Get().Find(typeid(LocalizationData));
  cantoss::DataAsset* asset = cantoss::Resources::LoadAsset(p.filename().string(), type, &error);
  // Gives null both when nothing was loaded and when the asset is of another type; in the second
  // case error may still be empty, and the caller supplies its own message.
  return dynamic_cast<LocalizationData*>(asset);
}

// Written beside the asset and renamed over it, so a reader sees the old file or the new
// one, never half of one.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error) {
  // The temporary file sits in the asset's own folder because rename cannot cross file systems.
  // The process id keeps two runs of the tool from writing to the same temporary file.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // write may take fewer bytes than it was given, so the loop goes on from done until the whole
  // text is out. An interrupted call is repeated without counting as a failure.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + temp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The data is flushed to disk before the rename, so that after a crash the asset's name does not
  // stand for contents that were never stored. close can report a late write error, so it is
  // checked as well.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot write " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

int Languages(LocalizationData& data) {
  for (const auto& l : data.languages) std::printf("%d\t%s\n", l.Id, l.Name.c_str());
  return 0;
}

int Export(LocalizationData& data, bool json) {
  // The newline is added to the JSON only; the CSV text goes out just as WriteCsv returns it.
  const std::string text = json ? data.DictionaryToJson() + "\n" : cantoss::localization::WriteCsv(data.GetDataAsList());
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// Reads, checks and parses the file, then writes the asset. The order matters: every refusal up to
// the parse returns before the asset file is touched, which is what the "is unchanged" message
// relies on.
int Import(LocalizationData& data, const std::string& asset, const std::string& file) {
  std::string text, error;
  if (!ReadFile(file, text, error)) return Fail(error);
  // The byte-order mark has to go before the format is chosen; left in place it would be the first
  // non-blank character and a JSON file would be taken for CSV.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  size_t bad = 0;
  if (!cantoss::localization::IsText(text, bad)) {
    return Fail(file + ": not text: byte " + std::to_string(bad) + " is not UTF-8 (or is a NUL byte)");
  }
  const size_t first = text.find_first_not_of(" \t\r\n");
  // The first character after blanks decides: "  [{" is JSON and "Tags,..." is CSV. An opening
  // brace goes to the JSON reader too, so its error speaks of JSON rather than of CSV columns. An
  // empty or blank file goes to the CSV reader.
  const bool json = first != std::string::npos && (text[first] == '[' || text[first] == '{');
  cantoss::DataError refused;
  if (json) {
    data.jsonFile = text;
    refused = data.JsonToDictionary();
  } else {
    LocalizationData::Table table;
    refused = cantoss::localization::ParseCsv(text, table);
    // A DataError counts as true when it holds a refusal, so the table is updated only after a
    // clean parse, and skipped rows are listed only when the update was accepted.
    if (!refused) {
      std::vector<size_t> skipped;
      refused = data.UpdateLocalizationDictionary(table, &skipped);
      if (!refused) {
        // Row indexes count from 0 and are printed from 1, so index 4 is reported as row 5.
        for (size_t row : skipped) std::fprintf(stderr, "%s: row %zu: not importing\n", file.c_str(), row + 1);
      }
    }
  }
  if (refused) return Fail(file + ": " + refused.ToString() + "; " + asset + " is unchanged");
  if (!WriteAtomically(asset, data.ToAssetJson(), error)) return Fail(error);
  return 0;
}

int RunLocalization(const cantoss::tool::ToolArgs& args) {
  if (cantoss::tool::WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty()) return Usage("expected languages, export or import");
  const std::string& command = args[0];
  std::string asset = cantoss::Application::assetsPath() + "/data/localization.json";
  std::vector<std::string> rest;
  // --asset may stand anywhere after the subcommand. Everything else lands in rest, where the
  // checks below also catch unknown options; if --asset is repeated, the last one counts.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--asset") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("--asset needs a file");
      asset = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (command != "languages" && command != "export" && command != "import") {
    return Usage("unknown subcommand '" + command + "'");
  }
  bool json = false;
  if (command == "languages" && !rest.empty()) return Usage("languages takes no argument but --asset");
  if (command == "export") {
    if (rest.size() != 1 || (rest[0] != "--json" && rest[0] != "--csv")) return Usage("export needs --json or --csv");
    json = rest[0] == "--json";
  }
  if (command == "import" && rest.size() != 1) return Usage("import needs one FILE");
  std::string error;
  LocalizationData* data = LoadAsset(asset, error);
  if (data == nullptr) return Fail(error.empty() ? asset + " is not a LocalizationData asset" : error);
  if (command == "languages") return Languages(*data);
  if (command == "export") return Export(*data, json);
  // import is the one subcommand left here, and rest was checked above to hold exactly one
  // element.
  return Import(*data, asset, rest[0]);
}

const cantoss::tool::ToolCommand kLocalization{"localization", "list, export and import the localization table",
                                              RunLocalization};

}  // namespace
