/*
 * Turns the argument list into an Options value in one pass, then checks what can only be judged
 * once all arguments are read. Branches that need a value fetch it through one lambda that also
 * moves the loop index, and numbers go through ParseNumber. Options may come in any order, and a
 * repeated one keeps its last value. The usage text is written by hand apart from the parser, so a
 * new option has to be added to both.
 */
#include "app/common/CommandLine.h"

#include <charconv>
#include <limits>

namespace cantoss::app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  // Parses into a local so that out keeps its old value on failure. from_chars stops at the first
  // character it cannot use: "12x" gives 12 with ptr at the x, and the ptr test refuses it.
  // Leading spaces and a plus sign are refused too. A double NaN passes both range comparisons, so
  // callers must rule it out themselves.
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

const char* UsageText() {
  // Adjacent literals join into one string, so each line carries its own \n.
  return "usage: cantoss [options]\n"
         "\n"
         "Starts the game in a portrait window (the mouse is your finger).\n"
         "\n"
         "options:\n"
         "  --headless            run without a window or audio device\n"
         "  --autoplay            a bot plays the player's side (with --headless: the demo)\n"
         "  --matches N           matches the bot plays before the program exits (default 1)\n"
         "  --frames N            run N frames, then exit\n"
         "  --scene NAME          start in assets/scenes/NAME.json instead of the first scene\n"
         "  --seed S              seed the random generator (a headless run is then repeatable)\n"
         "  --report FILE         write the autoplay report as JSON to FILE\n"
         "  --screenshot FILE     save frame N of --frames N as a PNG picture (needs a window;\n"
         "                        with --monkey: a frame after the run)\n"
         "  --monkey SECONDS      random taps, drags, buttons and Escape for SECONDS (game time\n"
         "                        headless, real time in the window) while a watchdog checks\n"
         "                        that the game keeps going; exits 1 when it is stuck\n"
         "  --size WxH            window size in pixels (default 540x960)\n"
         "  --data-dir DIR        where settings, the save file and logs live\n"
         "                        (default $XDG_DATA_HOME/cantoss or ~/.local/share/cantoss;\n"
         "                        a headless autoplay without it plays in a temporary folder)\n"
         "  --assets DIR          the assets folder to load scenes and data from\n"
         "  --verbose             print debug-level log lines too\n"
         "  --help                show this text\n"
         "\n"
         "exit status: 0 done, 1 the game could not run or finish, 2 a wrong command line,\n"
         "3 the data folder is in use by another copy of the game (headless; the window\n"
         "says so and plays on without saving)\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and steps i past it, so the loop does not read it as an
    // option. A following "--..." counts as missing: "--report --verbose" is an error, not a file
    // name. A single dash passes, so "--frames -5" gets the range message instead. The reference a
    // was bound before the step and still names the option.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--frames" || a == "--matches") {
      const std::string* v = value("a whole number");
      if (v == nullptr) return std::nullopt;
      int n = 0;
      if (!ParseNumber(*v, n, 0, std::numeric_limits<int>::max())) {
        error = a + " needs a whole number from 0 up, not '" + *v + "'";
        return std::nullopt;
      }
      if (a == "--frames") o.frames = n; else o.matches = n;
    } else if (a == "--monkey") {
      const std::string* v = value("a number of seconds");
      if (v == nullptr) return std::nullopt;
      double seconds = 0;
      // The test is written as !(seconds > 0) because it refuses NaN as well as 0; seconds <= 0
      // would let NaN through.
      if (!ParseNumber(*v, seconds, 0.0, 1e7) || !(seconds > 0)) {
        error = "--monkey needs a number of seconds above 0, not '" + *v + "'";
        return std::nullopt;
      }
      o.monkey = seconds;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (v == nullptr) return std::nullopt;
      uint32_t s = 0;
      // from_chars takes no minus sign for an unsigned type, so "-1" is an error and does not wrap
      // to 4294967295.
      if (!ParseNumber(*v, s, 0u, std::numeric_limits<uint32_t>::max())) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--size") {
      const std::string* v = value("WIDTHxHEIGHT");
      if (v == nullptr) return std::nullopt;
      const auto x = v->find('x');
      // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
      // "960x2" is not a number. The npos test must come first, since x + 1 would otherwise wrap
      // to 0.
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width, 64, 8192) ||
          !ParseNumber(v->substr(x + 1), o.height, 64, 8192)) {
        error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--scene" || a == "--data-dir" || a == "--assets" || a == "--report" || a == "--screenshot") {
      const char* what = a == "--scene" ? "a scene name" : "a path";
      const std::string* v = value(what);
      if (v == nullptr) return std::nullopt;
      // An empty value would quietly mean the default folder: the player's own data, for one.
      if (v->empty()) {
        error = a + " needs " + what + ", not an empty string";
        return std::nullopt;
      }
      // An option named in the condition above but without a line here would be accepted and its
      // value dropped.
      if (a == "--scene") o.scene = *v;
      if (a == "--data-dir") o.dataDir = *v;
      if (a == "--assets") o.assetsDir = *v;
      if (a == "--report") o.report = *v;
      if (a == "--screenshot") o.screenshot = *v;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop, so only the last --scene counts; an empty name, the default, passes.
  if (o.scene.find('/') != std::string::npos || o.scene.find("..") != std::string::npos) {
    error = "--scene takes a scene name, not a path: '" + o.scene + "'";
    return std::nullopt;
  }
  if (o.monkey && o.autoplay) {
    error = "--monkey and --autoplay both drive the player's side; use one";
    return std::nullopt;
  }
  // A picture is of a known frame: without one nothing would be written, and silently.
  if (!o.screenshot.empty() && !o.monkey && (!o.frames || *o.frames == 0)) {
    // --autoplay does not lift this rule: a number of matches fixes no frame, so it needs --frames
    // as well.
    error = "--screenshot needs --frames N with N from 1 up (the picture is of frame N)";
    return std::nullopt;
  }
  return o;
}

}  // namespace cantoss::app
