/*
 * Wraps the job in a lambda that catches what it throws, since an exception leaving a thread's
 * function ends the process. The thread itself lowers the running flag as its last step, after the
 * fault handler has returned.
 */
#include "platform/task/BackgroundTask.h"

#include <exception>

#include "platform/engine/Log.h"

namespace cantoss::task {

BackgroundTask::~BackgroundTask() {
  Stop();
  Join();
}

bool BackgroundTask::Start(Job job, FaultHandler onFault) {
  if (_thread.joinable()) return false;
  _faulted.store(false, std::memory_order_release);
  // Set before the thread exists: a job that ends at once could otherwise store its false first
  // and have it overwritten by this true.
  _running.store(true, std::memory_order_release);
  _thread = std::jthread([this, job = std::move(job), onFault = std::move(onFault)](std::stop_token stop) {
    bool failed = true;
    std::string failure;
    try {
      job(stop);
      failed = false;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "an exception that is not a std::exception";
    }
    if (failed) {
      _faulted.store(true, std::memory_order_release);
      Debug::LogError("Background task '" + _name + "' failed: " + failure);
      if (onFault) {
        // The handler is the owner's; its own error must not escape the thread and end the
        // process.
        try {
          onFault(failure);
        } catch (...) {
        }
      }
    }
    _running.store(false, std::memory_order_release);
  });
  return true;
}

void BackgroundTask::Stop() {
  if (_thread.joinable()) _thread.request_stop();
}

void BackgroundTask::Join() {
  // From the job's own thread this returns without waiting, because a thread cannot join itself.
  if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) _thread.join();
}

}  // namespace cantoss::task
