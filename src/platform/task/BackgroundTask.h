#pragma once
// BackgroundTask: one job on a thread of its own, with a clean start, stop and join.
//
//   task::BackgroundTask worker("analytics");
//   worker.Start([this](std::stop_token stop) { while (!stop.stop_requested()) ... });
//   ...
//   worker.Stop();   // asks the job to end (it sees stop_requested(), or its
//   worker.Join();   // condition_variable_any wait with the token returns)
//
// A job that throws ends the task: the error is written to the log ("Background task
// 'NAME' failed: WHAT"), faulted() turns true and the fault handler, when one is given, runs
// on the task's thread with the message. The destructor stops and joins, so a task never
// outlives its owner. Start, Stop and Join belong to the owner's thread; running() and
// faulted() may be read from any.
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace cantoss::task {

class BackgroundTask {
 public:
  using Job = std::function<void(std::stop_token)>;
  using FaultHandler = std::function<void(const std::string& message)>;

  explicit BackgroundTask(std::string name) : _name(std::move(name)) {}
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Starts job on a new thread. False (nothing started) while an earlier job has not been
  // joined; a joined task may be started again.
  bool Start(Job job, FaultHandler onFault = {});
  // Asks the job to end; returns at once. Does nothing when no job runs.
  void Stop();
  // Waits for the job to end (after a Stop, or of its own accord). Does nothing when no job
  // was started or it was joined already.
  void Join();

  // The job was started and has not returned or thrown yet.
  bool running() const { return _running.load(std::memory_order_acquire); }
  // The last job ended by throwing.
  bool faulted() const { return _faulted.load(std::memory_order_acquire); }
  const std::string& name() const { return _name; }

 private:
  std::string _name;
  std::jthread _thread;
  std::atomic<bool> _running{false};
  std::atomic<bool> _faulted{false};
};

}  // namespace cantoss::task
