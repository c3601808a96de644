#include "app/common/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace cantoss::app {

namespace {

constexpr const char* kLockFile = "/cantoss.lock";

std::string ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
  return pid > 0 ? "process " + std::to_string(pid) : "another process";
}

}  // namespace

DataFolder::~DataFolder() {
  if (_lockFd >= 0) ::close(_lockFd);
  if (_temporary && !_path.empty()) {
    SetLogFile("");
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
}

std::string DataFolder::Prepare(const Options& o) {
  std::error_code ec;
  if (!o.dataDir.empty()) {
    Application::SetPersistentDataPath(o.dataDir);
  } else if ((o.headless && o.autoplay) || o.monkey) {
    // Random fingers spend money and levels as a player would: never the player's own.
    const char* run = o.monkey ? "monkey" : "autoplay";
    std::string pattern = (std::filesystem::temp_directory_path(ec) / ("cantoss-" + std::string(run) + "-XXXXXX")).string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
      return "cannot make a temporary data folder for the " + std::string(run) + " (pass --data-dir DIR): " +
             std::error_code(errno, std::generic_category()).message();
    }
    _temporary = true;
    Application::SetPersistentDataPath(pattern);
  }
  _path = Application::persistentDataPath();
  std::filesystem::create_directories(_path, ec);
  if (ec) return "cannot create the data folder " + _path + ": " + ec.message();
  Lock();
  return {};
}

void DataFolder::Lock() {
  const std::string file = _path + kLockFile;
  bool writable = true;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A read-only folder still holds a lock file made earlier; flock needs no write access.
    writable = false;
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    // Nothing can be saved in such a folder anyway; the stored settings say why.
    Debug::LogWarning("Data folder: cannot make the lock file " + file + ": " +
                      std::error_code(errno, std::generic_category()).message() +
                      "; a second copy of the game on this folder would not be noticed");
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      _heldBy = ReadHolder(fd);
    } else {
      Debug::LogWarning("Data folder: cannot lock " + file + ": " + std::error_code(err, std::generic_category()).message());
    }
    ::close(fd);
    return;
  }
  // Only a second copy's message reads the holder's id, so a failed write is no matter.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (writable && ::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  _lockFd = fd;
}

}  // namespace cantoss::app
