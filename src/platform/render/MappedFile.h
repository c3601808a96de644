#pragma once
// A file's bytes mapped read-only into memory: only the pages read become resident, and
// they are the page cache's, shared with every other mapping of the file. For large assets
// read in small parts (a font's tables: a label touches a few glyphs of 700 KB).
//
// The file must not shrink while it is mapped (reading past its new end faults); our asset
// files are replaced, not rewritten in place, by the tools that make them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cantoss::render {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole file; false, with the reason in error, when it cannot be opened, is not
  // a regular file, is empty or is larger than maxBytes.
  bool Open(const std::string& path, size_t maxBytes, std::string& error);

  const uint8_t* data() const { return _data; }
  size_t size() const { return _size; }
  std::string_view view() const { return {reinterpret_cast<const char*>(_data), _size}; }

 private:
  void Close();
  const uint8_t* _data = nullptr;
  size_t _size = 0;
};

}  // namespace cantoss::render
