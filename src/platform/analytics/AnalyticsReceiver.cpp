/*
 * Delivers events to memory, to a size-capped file or to the log. The file receiver does its work
 * under one mutex: it opens the file when needed, rotates it if the new line would pass the cap,
 * then writes and flushes. A failed write closes the file, so the next event begins with a fresh
 * open.
 */
#include "platform/analytics/AnalyticsReceiver.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace cantoss::analytics {

void MemoryReceiver::Receive(const std::string& name, const Parameters& parameters) {
  {
    std::lock_guard lock(_mutex);
    _events.push_back({name, parameters});
  }
  // Notified after the lock is released, so a woken waiter can take the mutex straight away.
  _arrived.notify_all();
}

std::vector<MemoryReceiver::Received> MemoryReceiver::events() const {
  std::lock_guard lock(_mutex);
  return _events;
}

size_t MemoryReceiver::count() const {
  std::lock_guard lock(_mutex);
  return _events.size();
}

bool MemoryReceiver::WaitFor(size_t n, double timeoutSeconds) const {
  std::unique_lock lock(_mutex);
  // The predicate is tested before waiting and after each wake-up, so events that came earlier
  // count and a spurious wake-up does not end the wait.
  return _arrived.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return _events.size() >= n; });
}

NdjsonFileReceiver::NdjsonFileReceiver(std::string path, uint64_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes == 0 ? 1 : maxBytes) {}

NdjsonFileReceiver::~NdjsonFileReceiver() {
  if (_file != nullptr) std::fclose(_file);
}

bool NdjsonFileReceiver::OpenLocked() {
  if (_file != nullptr) return true;
  _file = std::fopen(_path.c_str(), "ab");
  if (_file == nullptr) return false;
  std::error_code ec;
  // The size is taken from disk because appending continues a file left by an earlier run, whose
  // bytes count towards the cap.
  const auto size = std::filesystem::file_size(_path, ec);
  _size = ec ? 0 : static_cast<uint64_t>(size);
  return true;
}

void NdjsonFileReceiver::RotateLocked() {
  // Closed before the rename, since Windows refuses to move a file opened this way.
  std::fclose(_file);
  _file = nullptr;
  std::error_code ec;
  std::filesystem::rename(_path, _path + ".1", ec);
  // A file that cannot be moved aside (a read-only folder) starts over empty rather than
  // grow past the cap.
  if (ec) std::filesystem::resize_file(_path, 0, ec);
  _size = 0;
}

void NdjsonFileReceiver::Receive(const std::string& name, const Parameters& parameters) {
  const std::string line = EventToJsonLine(name, parameters) + "\n";
  std::lock_guard lock(_mutex);
  bool ok = OpenLocked();
  // With a cap of 100, 90 bytes held and a line of 20, 110 is over and the file rotates. An empty
  // file takes a line of any length, so an oversized event is still written.
  if (ok && _size > 0 && _size + line.size() > _maxBytes) {
    RotateLocked();
    ok = OpenLocked();
  }
  if (ok) {
    ok = std::fwrite(line.data(), 1, line.size(), _file) == line.size() && std::fflush(_file) == 0;
    if (ok) {
      _size += line.size();
    } else {
      // Reopened on the next event: the next write may find room again.
      std::fclose(_file);
      _file = nullptr;
    }
  }
  if (!ok && !_failing) {
    _failing = true;
    Debug::LogError("Analytics events cannot be written to " + _path + " (" + std::strerror(errno) +
                    "); they are dropped until it can be");
  } else if (ok && _failing) {
    _failing = false;
    Debug::Log("Analytics events are written to " + _path + " again");
  }
}

void LogReceiver::Receive(const std::string& name, const Parameters& parameters) {
  Debug::LogVerbose("Analytics event " + EventToJsonLine(name, parameters));
}

}  // namespace cantoss::analytics
