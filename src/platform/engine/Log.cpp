#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace cantoss {

struct LogCapture::State {
  std::vector<Line> lines;
};

namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  LogLevel threshold = LogLevel::Info;
  std::vector<LogCapture::State*> captures;

  ~LogState() {
    if (file != nullptr) std::fclose(file);
  }
};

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

}  // namespace

namespace Debug {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.threshold) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(s.file);
  }
  for (auto* capture : s.captures) capture->lines.push_back({level, std::string(message)});
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }
void LogVerbose(std::string_view message) { Write(LogLevel::Debug, message); }

}  // namespace Debug

bool SetLogFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "a");
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = f;
  return f != nullptr;
}

void SetLogThreshold(LogLevel stderrThreshold) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.threshold = stderrThreshold;
}

LogCapture::LogCapture() : _state(new State) {
  LogState& s = cantoss::State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(_state);
}

LogCapture::~LogCapture() {
  {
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

}  // namespace cantoss
