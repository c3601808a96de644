#include "economy/save/SaveFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace cantoss {

namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

SaveError Failure(const std::string& path, std::string_view what, int err) {
  return SaveError(path + ": " + std::string(what) + ": " + Reason(err));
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

  SaveError Commit(FlushToDisk flush = FlushToDisk::Yes) {
    if (flush == FlushToDisk::Yes && ::fsync(_fd.get()) != 0) return Failure(_name, "cannot flush to disk", errno);
    if (const int err = _fd.Close()) return Failure(_name, "cannot close", err);
    if (::rename(_name.c_str(), _target.c_str()) != 0) return Failure(_target, "cannot replace", errno);
    _name.clear();
    if (flush == FlushToDisk::No) return {};
    // The rename is durable only once the folder is flushed too. The new content is in place
    // already, so a failure here is no failed save; some file systems cannot flush folders.
    const std::string folder = ParentFolder(_target);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) {
      Debug::LogWarning(Failure(folder, "cannot flush the folder to disk", errno).message);
    }
    return {};
  }

 private:
  std::string _target;
  std::string _name;
  FileDescriptor _fd;
  int _openError = 0;
};

}  // namespace

FileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes) {
  FileBytes result;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    const int err = errno;
    result.exists = err != ENOENT && err != ENOTDIR;
    if (result.exists) result.error = Failure(path, "cannot open", err);
    return result;
  }
  result.exists = true;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = Failure(path, "cannot inspect", errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = SaveError(path + ": not a regular file");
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
  std::vector<std::uint8_t> chunk(std::size_t{64} << 10);
  for (;;) {
    const ssize_t n = ::read(source.get(), chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(from, "cannot read to copy it", errno);
    }
    if (n == 0) break;
    if (const int err = WriteAll(temp.fd(), chunk.data(), static_cast<std::size_t>(n))) {
      return Failure(to, "cannot write", err);
    }
  }
  return temp.Commit();
}

SaveError RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure(path, "cannot delete", errno);
  return {};
}

SaveError CreateParentFolder(const std::string& path) {
  std::error_code ec;
  const std::string folder = ParentFolder(path);
  std::filesystem::create_directories(folder, ec);
  if (ec) return SaveError(folder + ": cannot create the folder: " + ec.message());
  return {};
}

}  // namespace cantoss
