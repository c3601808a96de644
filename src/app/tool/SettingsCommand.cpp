// cantoss-tool settings: read and repair the stored settings (settings.db in a data folder)
// without starting the game.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ToolCommand.h"
#include "platform/engine/Application.h"
#include "platform/settings/Settings.h"

namespace {

using cantoss::settings::Settings;
using cantoss::tool::ToolArgs;

// Reads and changes single entries of a data folder's settings database. RunSettings parses the
// options once for all subcommands, and each handler then checks the arguments it accepts. List
// and Get open the database read-only and take no lock. Set holds the folder's lock from before
// the database is opened until after it is closed, so a running game and the tool do not both
// write. The Settings class is one store shared by the whole process, so each handler copies out
// what it needs before closing it.
constexpr const char* kUsage =
    "usage: cantoss-tool settings list [--data-dir DIR]\n"
    "       cantoss-tool settings get KEY [--data-dir DIR]\n"
    "       cantoss-tool settings set KEY VALUE [--int|--float|--string] [--data-dir DIR]\n"
    "\n"
    "Reads and repairs the stored settings of a data folder (settings.db in DIR; the game's\n"
    "own data folder when DIR is not given): the balance (\"Money\"), \"TotalRevenue\",\n"
    "\"NoAds\", \"UserLanguage\", the upgrade levels.\n"
    "\n"
    "  list   one line per entry, by key: the key, a tab, the value\n"
    "  get    the value of KEY; exit status 1 when there is none\n"
    "  set    stores VALUE under KEY. A key keeps the kind it holds (integer, real number or\n"
    "         text) unless --int, --float or --string says otherwise; a new key is an\n"
    "         integer when VALUE is a 32-bit whole number, else a real number when it is\n"
    "         one, else text. Refused while the game runs on the folder.\n"
    "\n"
    "Keys and texts are written with \\t, \\n, \\r, \\\\ and \\xHH for tabs, line ends,\n"
    "backslashes and other control bytes, so that each entry stays one line. list and get\n"
    "only read the file and never change it; set repairs a damaged one (it is moved aside\n"
    "and its backup restored, as the game does).\n"
    "\n"
    "exit status: 0 done, 1 no such key, a value that does not fit or a file that cannot\n"
    "be used (the reason on standard error), 2 bad usage\n";

int Usage(bool asked) {
  std::fputs(kUsage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

int Failed(std::string_view subcommand, const std::string& message) {
  std::fprintf(stderr, "cantoss-tool settings %.*s: %s\n", static_cast<int>(subcommand.size()), subcommand.data(),
               message.c_str());
  return 1;
}

// Keeps each entry on one line. Backslashes are doubled so that a real tab, shown as \t, differs
// from a backslash followed by a t, shown as \\t. Bytes from 0x80 up pass unchanged, which leaves
// UTF-8 text readable.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative, pass the
    // test for values below 0x20 and be escaped.
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (b < 0x20 || b == 0x7f) {
          // An escape takes four characters and the closing NUL, so eight bytes are enough: byte
          // 0x1B becomes \x1B.
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", b);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// to_chars without a precision gives the shortest text that reads back to the same float, whatever
// the locale: 0.1f prints as 0.1, not 0.100000001. NaN and the infinities are spelled out here to
// fix their form.
std::string FloatText(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string ValueText(const Settings::Entry& e) {
  if (const auto* i = std::get_if<int32_t>(&e.value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&e.value)) return FloatText(*f);
  if (const auto* s = std::get_if<std::string>(&e.value)) return Escaped(*s);
  // Reached when the value holds none of the three kinds, so one odd entry does not stop a
  // listing.
  return "(a kind this build cannot read)";
}

// The whole text has to be the number: "12x" stops early and is refused, 2147483648 is out of
// range, and from_chars accepts neither a leading space nor a plus sign.
std::optional<int32_t> ParseInt(const std::string& text) {
  int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(const std::string& text) {
  if (text.empty()) return std::nullopt;
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also accepts "inf" and "nan"; the finite test turns them away, so such words given
  // without a kind are stored as text.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// When error is not empty, parsing stopped there and the other fields may be incomplete, so it has
// to be looked at first.
struct Parsed {
  std::vector<std::string> positional;
  std::string dataDir;
  std::string kind;  // "", "int", "float", "string"
  std::string error;
};

// Sorts the arguments after the subcommand into options and positional words, in any order. It
// knows nothing of the subcommands, so each handler refuses what it has no use for, such as a kind
// given to list.
Parsed Parse(const ToolArgs& args) {
  Parsed p;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        p.error = "--data-dir needs a folder";
        return p;
      }
      p.dataDir = args[++i];
    } else if (a == "--int" || a == "--float" || a == "--string") {
      if (!p.kind.empty()) {
        p.error = "give at most one of --int, --float and --string";
        return p;
      }
      // Dropping the two dashes gives the kind's name, so "--int" becomes "int".
      p.kind = a.substr(2);
    } else if (a == "--") {
      // Everything after "--" is taken as it stands, so a key or text that begins with two dashes
      // can be given. A single dash needs no such help: -5 is an ordinary positional word.
      p.positional.insert(p.positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.starts_with("--")) {
      p.error = "unexpected option '" + a + "'";
      return p;
    } else {
      p.positional.push_back(a);
    }
  }
  // An empty --data-dir value also ends up here and means the game's own folder.
  if (p.dataDir.empty()) p.dataDir = cantoss::Application::persistentDataPath();
  return p;
}

std::string DatabasePath(const std::string& dir) { return dir + "/settings.db"; }

// Returns an empty string when the folder exists, otherwise the message to print. The handlers
// call it before opening anything, so a mistyped folder is reported as such.
std::string MissingFolder(const std::string& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? std::string() : "no data folder " + dir;
}

int List(const Parsed& p) {
  if (!p.positional.empty() || !p.kind.empty()) return Usage(false);
  if (std::string e = MissingFolder(p.dataDir); !e.empty()) return Failed("list", e);
  const std::string path = DatabasePath(p.dataDir);
  if (std::string e = Settings::OpenReadOnly(path, "read by cantoss-tool"); !e.empty()) return Failed("list", e);
  // The listing is built in full while the store is open and printed after it is closed, so a slow
  // reader of the output does not keep the database open.
  std::string out;
  for (const Settings::Entry& e : Settings::Entries()) out += Escaped(e.key) + "\t" + ValueText(e) + "\n";
  Settings::Close();
  if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return Failed("list", "cannot write to standard output");
  return 0;
}

int Get(const Parsed& p) {
  if (p.positional.size() != 1 || !p.kind.empty()) return Usage(false);
  const std::string& key = p.positional[0];
  if (std::string e = MissingFolder(p.dataDir); !e.empty()) return Failed("get", e);
  const std::string path = DatabasePath(p.dataDir);
  if (std::string e = Settings::OpenReadOnly(path, "read by cantoss-tool"); !e.empty()) return Failed("get", e);
  // An optional keeps a missing key apart from a key that holds an empty text: the first fails
  // with status 1, the second prints an empty line.
  std::optional<std::string> value;
  for (const Settings::Entry& e : Settings::Entries()) {
    if (e.key == key) value = ValueText(e);
  }
  Settings::Close();
  if (!value) return Failed("get", "no key '" + Escaped(key) + "' in " + path);
  std::printf("%s\n", value->c_str());
  return 0;
}

// Holds the data folder's lock, as the game does, for as long as it lives; refused while a
// running game holds it.
class FolderLock {
 public:
  // The file is opened without O_CREAT, so the tool leaves no lock file behind in a folder that
  // had none. The constructor cannot return a result, so a refusal is left in error for the caller
  // to check.
  explicit FolderLock(const std::string& dir) {
    const std::string file = dir + "/cantoss.lock";
    _fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (_fd < 0) return;  // no game has run on it, or it is gone: nobody holds it
    // LOCK_NB makes the call return at once with EWOULDBLOCK when the lock is held, instead of
    // waiting until the game ends.
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
      error = errno == EWOULDBLOCK ? "the game is running on " + dir + "; close it first"
                                   : "cannot lock " + file + ": " + std::strerror(errno);
    }
  }
  ~FolderLock() {
    // Closing the descriptor also gives up the flock, so no separate unlock is needed.
    if (_fd >= 0) ::close(_fd);
  }
  std::string error;

 private:
  int _fd = -1;
};

// Stores one value: lock the folder, open the database, settle the kind, convert the text, write,
// close. A text that does not fit its kind is remembered in refused rather than returned at once,
// so that every path after the open goes through Close.
int Set(const Parsed& p) {
  if (p.positional.size() != 2) return Usage(false);
  const std::string& key = p.positional[0];
  const std::string& text = p.positional[1];
  if (std::string e = MissingFolder(p.dataDir); !e.empty()) return Failed("set", e);
  // Declared before the database is opened and destroyed when the function returns, so the lock
  // outlasts every Close below.
  FolderLock lock(p.dataDir);
  if (!lock.error.empty()) return Failed("set", lock.error);
  const std::string path = DatabasePath(p.dataDir);
  if (std::string e = Settings::Open(path); !e.empty()) {
    Settings::Close();
    return Failed("set", e);
  }
  // Tells what opening had to repair. It is a notice, not a failure, so it goes to standard error
  // and the command carries on.
  if (std::string report = Settings::OpenReport(); !report.empty()) std::fprintf(stderr, "cantoss-tool settings set: %s\n", report.c_str());

  std::string kind = p.kind;
  if (kind.empty()) {
    // With no kind given, the key keeps the one it holds, so setting a real-number key to "5"
    // stores 5 as a real number. An entry of an unreadable kind leaves kind empty, as a new key
    // does.
    for (const Settings::Entry& e : Settings::Entries()) {
      if (e.key != key) continue;
      if (std::holds_alternative<int32_t>(e.value)) kind = "int";
      else if (std::holds_alternative<float>(e.value)) kind = "float";
      else if (std::holds_alternative<std::string>(e.value)) kind = "string";
    }
  }
  // Whole numbers are tried first because their text also reads as a real number. For a new key,
  // "5" becomes an integer, "5.5" a real number, "abc" text, and 3000000000, too large for 32
  // bits, a real number.
  if (kind.empty()) kind = ParseInt(text) ? "int" : ParseFloat(text) ? "float" : "string";

  std::string refused;
  if (kind == "int") {
    if (auto v = ParseInt(text)) Settings::SetInt(key, *v);
    else refused = "'" + text + "' is not a 32-bit whole number, and " + key + " holds one (--string or --float to change that)";
  } else if (kind == "float") {
    if (auto v = ParseFloat(text)) Settings::SetFloat(key, *v);
    else refused = "'" + text + "' is not a finite real number, and " + key + " holds one (--string or --int to change that)";
  } else {
    Settings::SetString(key, text);
  }
  // The write is asked for at once, and its result decides the exit status; after a refusal it is
  // not asked for, since no value was set.
  const bool saved = refused.empty() && Settings::RetryWrites();
  // Fetched before Close, while the store still has the state of the write just tried.
  const std::string unsaved = Settings::UnsavedReason();
  Settings::Close();
  if (!refused.empty()) return Failed("set", refused);
  if (!saved) return Failed("set", "not saved: " + unsaved);
  return 0;
}

int RunSettings(const ToolArgs& args) {
  if (args.empty()) return Usage(false);
  if (cantoss::tool::WantsHelp(args)) return Usage(true);
  const Parsed p = Parse(ToolArgs(args.begin() + 1, args.end()));
  // Option mistakes are reported before the subcommand's name is looked at, so a bad option after
  // an unknown subcommand gives the message about the option.
  if (!p.error.empty()) {
    std::fprintf(stderr, "cantoss-tool settings: %s\n\n", p.error.c_str());
    return Usage(false);
  }
  if (args[0] == "list") return List(p);
  if (args[0] == "get") return Get(p);
  if (args[0] == "set") return Set(p);
  std::fprintf(stderr, "cantoss-tool settings: unknown subcommand '%s'\n\n", args[0].c_str());
  return Usage(false);
}

}  // namespace

static const cantoss::tool::ToolCommand kSettings{"settings", "read and repair the stored settings", RunSettings};
