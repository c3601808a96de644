/*
 * Maps a regular file read-only and owns the pages until it is closed, moved from or destroyed.
 * Open stores the pointer and size only once mmap has succeeded, so a failed Open leaves the
 * object empty. Moves null the source, which keeps a mapping from being unmapped twice.
 */
#include "platform/render/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace cantoss::render {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // A self-move would otherwise unmap the very file it should keep.
  if (this != &other) {
    Close();
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
  }
  return *this;
}

void MappedFile::Close() {
  if (_data != nullptr) munmap(const_cast<uint8_t*>(_data), _size);
  _data = nullptr;
  _size = 0;
}

bool MappedFile::Open(const std::string& path, size_t maxBytes, std::string& error) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = path + " is not a file";
    ok = false;
  } else if (st.st_size <= 0) {
    // mmap refuses a length of zero, so an empty file has to be turned away before it.
    error = path + " is empty";
    ok = false;
  } else if (uintmax_t(st.st_size) > maxBytes) {
    error = path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    ok = false;
  }
  if (ok) {
    // The mapping holds the file by itself, so the descriptor is closed below whether this
    // succeeds or not.
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      error = "cannot map " + path + ": " + std::strerror(errno);
      ok = false;
    } else {
      _data = static_cast<const uint8_t*>(p);
      _size = size_t(st.st_size);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace cantoss::render
