// Start, stop and join of a background task, and what happens when its job throws.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/task/BackgroundTask.h"

namespace cantoss::task {
namespace {

// A job that sleeps until asked to stop, as the analytics worker does.
void SleepUntilStopped(std::stop_token stop, std::atomic<int>& woke) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  cv.wait(lock, stop, [] { return false; });
  ++woke;
}

TEST(BackgroundTask, StopWakesASleepingJobAndJoinWaitsForIt) {
  std::atomic<int> woke{0};
  BackgroundTask task("sleeper");
  ASSERT_TRUE(task.Start([&](std::stop_token s) { SleepUntilStopped(s, woke); }));
  EXPECT_TRUE(task.running());
  EXPECT_FALSE(task.Start([](std::stop_token) {})) << "a second job while the first runs";
  task.Stop();
  task.Join();
  EXPECT_FALSE(task.running());
  EXPECT_FALSE(task.faulted());
  EXPECT_EQ(woke, 1);

  // Joined, it may run again; the destructor stops and joins the second run.
  {
    BackgroundTask again("sleeper");
    ASSERT_TRUE(again.Start([&](std::stop_token s) { SleepUntilStopped(s, woke); }));
  }
  EXPECT_EQ(woke, 2);
  ASSERT_TRUE(task.Start([&](std::stop_token s) { SleepUntilStopped(s, woke); }));
}

TEST(BackgroundTask, AJobThatThrowsIsLoggedFaultedAndHandedToTheHandler) {
  LogCapture log;
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* message;
  } cases[] = {
      {"std::exception", [] { throw std::runtime_error("disk gone"); }, "disk gone"},
      {"anything else", [] { throw 42; }, "an exception that is not a std::exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackgroundTask task("worker");
    std::string handed;
    ASSERT_TRUE(task.Start([&](std::stop_token) { c.fail(); }, [&](const std::string& m) { handed = m; }));
    task.Join();
    EXPECT_TRUE(task.faulted());
    EXPECT_FALSE(task.running());
    EXPECT_EQ(handed, c.message);
    EXPECT_TRUE(log.Contains(std::string("Background task 'worker' failed: ") + c.message));
  }
}

TEST(BackgroundTask, StopAndJoinWithoutAJobDoNothing) {
  BackgroundTask task("idle");
  task.Stop();
  task.Join();
  EXPECT_FALSE(task.running());
}

}  // namespace
}  // namespace cantoss::task
