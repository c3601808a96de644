/*
 * Sends log lines at or above a threshold to standard error and to an optional size-capped file,
 * and hands lines to the live captures. Everything shares one process-wide state behind one mutex:
 * Write locks it, rotates the file when the next line would not fit, then feeds the captures.
 * OpenFile and Rotate run under the caller's lock and must not take it again, as std::mutex is not
 * recursive.
 */
#include "platform/engine/Log.h"

#include "platform/engine/Assert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <mutex>

namespace cantoss {

struct LogCapture::State {
  std::vector<Line> lines;
};

namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  LogFileLimits limits;
  uint64_t fileBytes = 0;  // what the open file holds
  LogLevel threshold = LogLevel::Info;
  // Not owned: each LogCapture adds its state on construction and removes it before deleting it.
  std::vector<LogCapture::State*> captures;

  ~LogState() {
    if (file != nullptr) std::fclose(file);
  }
};

// Built on first use, so logging from another file's static initializer already finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::string OldFile(const std::string& path, int n) { return path + "." + std::to_string(n); }

// Opens s.path for appending and learns its size. The mutex is held.
void OpenFile(LogState& s, const char* mode) {
  s.file = std::fopen(s.path.c_str(), mode);
  s.fileBytes = 0;
  if (s.file == nullptr) return;
  std::error_code ec;
  const auto size = std::filesystem::file_size(s.path, ec);
  if (!ec) s.fileBytes = size;
}

// The file is full: it becomes "<file>.1" and the older ones shift along. When it cannot be
// moved (a read-only folder) it starts over empty rather than grow. The mutex is held.
void Rotate(LogState& s) {
  std::fclose(s.file);
  s.file = nullptr;
  std::error_code ec;
  const int kept = std::max(s.limits.keptOldFiles, 0);
  bool moved = false;
  if (kept > 0) {
    std::filesystem::remove(OldFile(s.path, kept), ec);
    // Oldest first, so no rename lands on a file still to be moved: with 2 kept, ".2" is deleted,
    // ".1" becomes ".2", then the full file becomes ".1".
    for (int n = kept - 1; n >= 1; --n) {
      if (std::filesystem::exists(OldFile(s.path, n), ec)) {
        std::filesystem::rename(OldFile(s.path, n), OldFile(s.path, n + 1), ec);
      }
    }
    std::filesystem::rename(s.path, OldFile(s.path, 1), ec);
    moved = !ec;
  }
  // After a move the path is free and "a" creates it; otherwise, also when no old files are kept,
  // "w" empties it.
  OpenFile(s, moved ? "a" : "w");
}

}  // namespace

namespace Debug {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.threshold) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    if (s.file != nullptr) {
      // The 4 covers two brackets, a space and the newline: a 10-byte message at info counts 10 +
      // 4 + 4 = 18.
      const uint64_t lineBytes = message.size() + std::strlen(LevelName(level)) + 4;
      // An empty file is never rotated, so a line longer than the limit still gets written.
      if (s.fileBytes > 0 && s.fileBytes + lineBytes > s.limits.maxBytes) Rotate(s);
    }
    // Checked again because Rotate leaves the file null when reopening fails.
    if (s.file != nullptr) {
      const int n = std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                                 message.data());
      std::fflush(s.file);
      if (n > 0) s.fileBytes += static_cast<uint64_t>(n);
    }
  }
  // Outside the threshold test, so captures also get lines too low to be printed.
  for (auto* capture : s.captures) capture->lines.push_back({level, std::string(message)});
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }
void LogVerbose(std::string_view message) { Write(LogLevel::Debug, message); }

}  // namespace Debug

bool SetLogFile(const std::string& path, LogFileLimits limits) {
  std::error_code ec;
  if (!path.empty()) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  s.path = path;
  s.limits = limits;
  if (path.empty()) return true;
  OpenFile(s, "a");
  // A file left full by an earlier session is rotated before this one adds to it.
  if (s.file != nullptr && s.fileBytes >= s.limits.maxBytes) Rotate(s);
  return s.file != nullptr;
}

void SetLogThreshold(LogLevel threshold) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.threshold = threshold;
}

LogCapture::LogCapture() : _state(new State) {
  // Qualified, since plain State here names the nested struct.
  LogState& s = cantoss::State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(_state);
}

LogCapture::~LogCapture() {
  {
    // The lock ends with this block; once unregistered, the state is out of Write's reach and can
    // be deleted.
    LogState& s = cantoss::State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, _state);
  }
  delete _state;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(cantoss::State().mutex);
  return _state->lines;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(cantoss::State().mutex);
  return std::any_of(_state->lines.begin(), _state->lines.end(),
                     [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(cantoss::State().mutex);
  _state->lines.clear();
}

namespace detail {

void AssertionFailed(const char* file, int line, const char* condition, const char* why) {
  // Through the log, so the line reaches the log file a player may send us as well.
  Debug::LogError(std::string(file) + ":" + std::to_string(line) + ": " + why + " (" + condition + " does not hold)");
  // abort need not flush streams; Write has already flushed the log file.
  std::fflush(stderr);
  std::abort();
}

}  // namespace detail

}  // namespace cantoss
