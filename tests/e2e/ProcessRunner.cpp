/*
 * Starts a built program with its standard output and error on two pipes, drains both until they
 * close or a deadline passes, then reaps the child and turns its wait status into one number. The
 * autoplay helper builds on that: it points the game at a temporary folder, waits for the process
 * to end, and then reads the report left there into memory.
 */
#include "e2e/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/EngineFixture.h"

namespace cantoss::testing {

std::string ProgramPath(const std::string& program) {
  const char* dir = std::getenv("CANTOSS_BIN_DIR");
  // An empty CANTOSS_BIN_DIR counts as unset and falls back to the compiled-in folder.
  return std::string(dir != nullptr && *dir != '\0' ? dir : CANTOSS_BUILD_BIN_DIR) + "/" + program;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds) {
  ProcessResult result;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return result;
  const std::string path = ProgramPath(program);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    execv(path.c_str(), argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // The parent must drop its write ends, or read would never report end of file.
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // Both pipes are polled together, so a child that fills one cannot stall while the parent waits
  // on the other.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so a closed pipe drops out.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline by SIGKILL (9) yields 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

AutoplayRun RunAutoplay(uint32_t seed, int matches, int timeoutSeconds) {
  TempDir data;
  const std::string reportPath = data.File("report.json");
  AutoplayRun run;
  run.process = RunProgram("cantoss",
                           {"--headless", "--autoplay", "--matches", std::to_string(matches), "--seed", std::to_string(seed),
                            "--report", reportPath, "--data-dir", data.path()},
                           timeoutSeconds);
  std::ifstream in(reportPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.report = text.str();
  return run;
}

}  // namespace cantoss::testing
