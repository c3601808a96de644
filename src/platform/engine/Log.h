#pragma once
// The engine log. Every line goes to standard error (from the threshold set with
// SetLogThreshold, Info by default) and, once SetLogFile has named one, to the log file in
// the data folder (every level). Thread-safe: the analytics worker logs too.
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

// Appends to this file from now on (created with its folder if missing). Returns false,
// and keeps logging to standard error only, when the file cannot be opened.
bool SetLogFile(const std::string& path);
void SetLogThreshold(LogLevel stderrThreshold);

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
