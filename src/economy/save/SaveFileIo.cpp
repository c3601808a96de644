#include "economy/save/SaveFileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace cantoss {

namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

SaveError Failure(const std::string& path, std::string_view what, int err) {
  return SaveError(std::string(what) + ": " + Reason(err), path);
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      _fd = std::exchange(other._fd, -1);
    }
    return *this;
  }

  int get() const { return _fd; }
  bool valid() const { return _fd >= 0; }
  // Returns 0 or the errno of a failed close (which may report a deferred write error).
  int Close() {
    if (_fd < 0) return 0;
    const int result = ::close(_fd);
    _fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int _fd;
};

// What a non-regular file is, in words a player or support can act on.
std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

SaveError NotRegular(const std::string& path, mode_t mode, std::string_view refusing) {
  return SaveError("not a regular file (it is " + KindOf(mode) + "); " + std::string(refusing), path);
}

int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A new file beside the target, removed again unless Commit() renames it over the target.
// The name is unique per process and call, so two writers never share one.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : _target(target), _fd(-1) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && !_fd.valid(); ++attempt) {
      _name = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
      _fd = FileDescriptor(::open(_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      _openError = _fd.valid() ? 0 : errno;
      if (_openError != EEXIST) break;
    }
    if (!_fd.valid()) _name.clear();
  }
  ~TempFile() {
    _fd.Close();
    if (!_name.empty()) ::unlink(_name.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  SaveError OpenError() const {
    return _fd.valid() ? SaveError() : Failure(_target, "cannot create a temporary file beside it", _openError);
  }
  int fd() const { return _fd.get(); }

  // Like Commit, but under the first name(n), n = 1..maxNames, that nothing holds yet.
  template <class NameOf>
  SaveError CommitUnderFreeName(NameOf name, int maxNames, std::string& used) {
    if (SaveError error = FlushAndClose(FlushToDisk::Yes)) return error;
    for (int n = 1; n <= maxNames; ++n) {
      const std::string candidate = name(n);
      if (::link(_name.c_str(), candidate.c_str()) == 0) {
        used = candidate;
        FlushFolder();
        return {};  // the destructor removes the temporary name
      }
      if (errno != EEXIST) return Failure(candidate, "cannot create", errno);
    }
    return SaveError(name(1) + " to " + name(maxNames) + ": every name is taken; nothing was overwritten");
  }

  SaveError Commit(FlushToDisk flush = FlushToDisk::Yes) {
    if (SaveError error = FlushAndClose(flush)) return error;
    if (::rename(_name.c_str(), _target.c_str()) != 0) return Failure(_target, "cannot replace", errno);
    _name.clear();
    if (flush == FlushToDisk::Yes) FlushFolder();
    return {};
  }

  // The bytes on disk (when asked) and the file closed: a close can report a failed write.
  SaveError FlushAndClose(FlushToDisk flush) {
    if (flush == FlushToDisk::Yes && ::fsync(_fd.get()) != 0) return Failure(_name, "cannot flush to disk", errno);
    if (const int err = _fd.Close()) return Failure(_name, "cannot close", err);
    return {};
  }

  // The rename is durable only once the folder is flushed too. The new content is in place
  // already, so a failure here is no failed save; some file systems cannot flush folders.
  void FlushFolder() const {
    const std::string folder = ParentFolder(_target);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) {
      Debug::LogWarning(Failure(folder, "cannot flush the folder to disk", errno).ToString());
    }
  }

 private:
  std::string _target;
  std::string _name;
  FileDescriptor _fd;
  int _openError = 0;
};

// Streams what source holds into temp; `why` ends the read failure's message ("to copy it").
SaveError CopyInto(const FileDescriptor& source, TempFile& temp, const std::string& from, const std::string& to,
                   const char* why) {
  std::vector<std::uint8_t> chunk(std::size_t{64} << 10);
  for (;;) {
    const ssize_t n = ::read(source.get(), chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(from, std::string("cannot read ") + why, errno);
    }
    if (n == 0) return {};
    if (const int err = WriteAll(temp.fd(), chunk.data(), static_cast<std::size_t>(n))) {
      return Failure(to, "cannot write", err);
    }
  }
}

}  // namespace

FileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes, Links links) {
  FileBytes result;
  // Non-blocking: opening a named pipe must not wait for a writer that never comes.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  FileDescriptor fd(::open(path.c_str(), flags));
  if (!fd.valid()) {
    const int err = errno;
    result.exists = err != ENOENT && err != ENOTDIR;
    struct stat info {};
    if (err == ELOOP && links == Links::Refuse && ::lstat(path.c_str(), &info) == 0) {
      result.error = NotRegular(path, info.st_mode, "only a regular file is read as a save");
    } else if (result.exists) {
      result.error = Failure(path, "cannot open", err);
    }
    return result;
  }
  result.exists = true;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = Failure(path, "cannot inspect", errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = NotRegular(path, info.st_mode, "only a regular file is read as a save");
    return result;
  }
  const SaveError tooLong(path + ": the file is longer than the " + std::to_string(maxBytes) +
                         " bytes a save file may hold");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.error = tooLong;
    return result;
  }
  // The size may change under us: read to the end, growing up to one byte past the bound.
  result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t total = 0;
  for (;;) {
    if (total == result.bytes.size()) {
      if (total > maxBytes) break;
      result.bytes.resize(std::min(total * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), result.bytes.data() + total, result.bytes.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = Failure(path, "cannot read", errno);
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (total > maxBytes) {
    result.error = tooLong;
    result.bytes.clear();
    return result;
  }
  result.bytes.resize(total);
  return result;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

SaveError WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, FlushToDisk flush) {
  // The rename would put a regular file in place of whatever is there: a device node
  // (/dev/null written by root), the link instead of the file it points to.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return NotRegular(path, info.st_mode, "a save is written only over a regular file, so it was left as it is");
  }
  TempFile temp(path);
  if (SaveError error = temp.OpenError()) return error;
  if (const int err = WriteAll(temp.fd(), bytes.data(), bytes.size())) return Failure(path, "cannot write", err);
  return temp.Commit(flush);
}

SaveError CopyFileAtomically(const std::string& from, const std::string& to) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return Failure(from, "cannot open to copy it", errno);
  TempFile temp(to);
  if (SaveError error = temp.OpenError()) return error;
  if (SaveError error = CopyInto(source, temp, from, to, "to copy it")) return error;
  return temp.Commit();
}

SaveError KeepNumberedCopy(const std::string& path, std::string& keptAs) {
  keptAs.clear();
  FileDescriptor source(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat info {};
  if (!source.valid()) {
    const int err = errno;
    if (err == ELOOP && ::lstat(path.c_str(), &info) == 0) return NotRegular(path, info.st_mode, "no copy was kept");
    return Failure(path, "cannot open to keep a copy", err);
  }
  if (::fstat(source.get(), &info) != 0) return Failure(path, "cannot inspect", errno);
  if (!S_ISREG(info.st_mode)) return NotRegular(path, info.st_mode, "no copy was kept");

  TempFile temp(path + ".bad");
  if (SaveError error = temp.OpenError()) return error;
  if (SaveError error = CopyInto(source, temp, path, path + ".bad", "to keep a copy")) return error;
  // link() takes a name only if it is free, where rename() would replace an earlier copy.
  constexpr int kMaxCopies = 999;
  return temp.CommitUnderFreeName(
      [&](int n) { return path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n)); }, kMaxCopies, keptAs);
}

int RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string folder = ParentFolder(path);
  const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // <base>.tmp.<pid>.<n> and <base>.bad.tmp.<pid>.<n>, as TempFile names them.
    if (!name.starts_with(base + ".")) continue;
    const auto tmp = name.rfind(".tmp.");
    if (tmp == std::string_view::npos) continue;
    const std::string_view owner = name.substr(0, tmp);
    if (owner != base && owner != base + ".bad") continue;
    const std::string_view tail = name.substr(tmp + 5);
    const auto dot = tail.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == tail.size()) continue;
    if (tail.find_first_not_of("0123456789.") != std::string_view::npos) continue;
    const long pid = std::strtol(std::string(tail.substr(0, dot)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    const std::string full = folder + "/" + std::string(name);
    struct stat info {};
    if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(full.c_str()) == 0) {
      ++removed;
      Debug::Log("Save: removed '" + full + "', left by a save that was stopped half-way");
    }
  }
  ::closedir(dir);
  return removed;
}

SaveError RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure(path, "cannot delete", errno);
  return {};
}

SaveError CreateParentFolder(const std::string& path) {
  std::error_code ec;
  const std::string folder = ParentFolder(path);
  std::filesystem::create_directories(folder, ec);
  if (ec) return SaveError("cannot create the folder: " + ec.message(), folder);
  return {};
}

}  // namespace cantoss
