#pragma once
// The local receivers that stand in for the engine's analytics service and the social SDK's
// app-event log. No traffic leaves the machine: events go to a file in the data folder, to
// the log, or to memory for tests.
//
// Receive is called on the analytics worker's thread, never on the main thread, and may be
// called by two workers at once (the manager of a scene that is going drains while the next
// scene's starts): every receiver here serialises itself. A receiver may throw; the worker
// logs the error and goes on with the next event.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace cantoss::analytics {

class AnalyticsReceiver {
 public:
  virtual ~AnalyticsReceiver() = default;
  virtual void Receive(const std::string& name, const Parameters& parameters) = 0;
};

// Keeps every event, for tests; WaitFor lets a test wait for the worker without sleeping.
class MemoryReceiver final : public AnalyticsReceiver {
 public:
  struct Received {
    std::string name;
    Parameters parameters;
  };
  void Receive(const std::string& name, const Parameters& parameters) override;
  std::vector<Received> events() const;
  size_t count() const;
  // True once at least n events have arrived, false when timeoutSeconds passed first.
  bool WaitFor(size_t n, double timeoutSeconds = 5.0) const;

 private:
  mutable std::mutex _mutex;
  mutable std::condition_variable _arrived;
  std::vector<Received> _events;
};

// Appends one JSON line per event (EventToJsonLine) to a file, flushed line by line so a
// process that is killed loses at most the line being written. Past maxBytes the file moves
// to "<file>.1" (replacing an older one) and a new file starts: the two never hold much
// more than twice the cap. A file that cannot be written is logged once (and again when it
// works again); the events meanwhile are dropped, as a network service that is down would
// drop them.
class NdjsonFileReceiver final : public AnalyticsReceiver {
 public:
  static constexpr uint64_t kDefaultMaxBytes = uint64_t{1} << 20;
  static constexpr const char* kFileName = "analytics.ndjson";

  explicit NdjsonFileReceiver(std::string path, uint64_t maxBytes = kDefaultMaxBytes);
  ~NdjsonFileReceiver() override;
  NdjsonFileReceiver(const NdjsonFileReceiver&) = delete;
  NdjsonFileReceiver& operator=(const NdjsonFileReceiver&) = delete;

  void Receive(const std::string& name, const Parameters& parameters) override;
  const std::string& path() const { return _path; }

 private:
  bool OpenLocked();
  void RotateLocked();

  std::mutex _mutex;
  std::string _path;
  uint64_t _maxBytes;
  std::FILE* _file = nullptr;
  uint64_t _size = 0;
  bool _failing = false;
};

// Writes each event to the log at debug level ("Analytics event NAME {...}").
class LogReceiver final : public AnalyticsReceiver {
 public:
  void Receive(const std::string& name, const Parameters& parameters) override;
};

}  // namespace cantoss::analytics
