#pragma once
// The engine log. Every line from the threshold set with SetLogThreshold on (Info by default:
// debug lines only with --verbose) goes to standard error and, once SetLogFile has named one,
// to the log file in the data folder. The file is capped: past its size it moves to "<file>.1"
// (the older ".1" to ".2", and so on) and a new one starts, so a long session never fills the
// disk. Thread-safe: the analytics worker logs too.
#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

namespace cantoss {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
// Debug-level lines: kept out of standard error by default (haptics requests, for one).
void LogVerbose(std::string_view message);
void Write(LogLevel level, std::string_view message);
}  // namespace Debug

struct LogFileLimits {
  uint64_t maxBytes = uint64_t{2} << 20;  // one file's size before it is rotated
  int keptOldFiles = 2;                   // "<file>.1" .. "<file>.N"; older ones are deleted
};

// Appends to this file from now on (created with its folder if missing); an empty path closes
// the file. Returns false, and keeps logging to standard error only, when the file cannot be
// opened.
bool SetLogFile(const std::string& path, LogFileLimits limits = {});
// The lowest level written, to standard error and to the file.
void SetLogThreshold(LogLevel threshold);

// Records every line logged while it lives; tests read what the game logged through it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  // True if any line (of any level) contains the text.
  bool Contains(std::string_view text) const;
  void Clear();

  struct State;

 private:
  State* _state;
};

}  // namespace cantoss
