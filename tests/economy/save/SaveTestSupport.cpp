/*
 * Reads and writes whole files for the save tests and makes the special files and scratch folders
 * they work on. Failed opens and writes are reported through gtest rather than returned. In
 * functions that give back a value those checks are non-fatal, so the caller still gets a result,
 * such as an empty vector from ReadBytes.
 */
#include "SaveTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cantoss::save_test {

std::string SaveFixturePath(const std::string& name) { return std::string(CANTOSS_FIXTURE_DIR) + "/save/" + name; }

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadLine(const std::string& path) {
  const auto bytes = ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << "cannot write " << path;
}

std::string MakeSpecialFile(SpecialFile kind, const std::string& path) {
  switch (kind) {
    case SpecialFile::DevNull:
    case SpecialFile::DevFull: {
      const bool null = kind == SpecialFile::DevNull;
      // On Linux both are devices of major number 1: minor 3 is null, minor 7 is full. If mknod
      // fails for whatever reason, the system's own device is used.
      if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, null ? 3 : 7)) == 0) return path;
      return null ? "/dev/null" : "/dev/full";
    }
    case SpecialFile::NamedPipe:
      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
      return path;
    case SpecialFile::SymbolicLink:
      WriteBytes(path + ".target", {'t', 'a', 'r', 'g', 'e', 't'});
      EXPECT_EQ(::symlink((path + ".target").c_str(), path.c_str()), 0) << path;
      return path;
    case SpecialFile::Folder:
      // The inner folder keeps this one from being empty, so neither rmdir nor a rename onto it
      // can take it away.
      std::filesystem::create_directories(path + "/inside");
      return path;
  }
  return path;
}

unsigned FileType(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & S_IFMT) : 0U;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-save-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so the buffer must be writable and holds the
  // real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which matters in a
  // destructor.
  std::filesystem::remove_all(_path, ec);
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(_path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cantoss::save_test
