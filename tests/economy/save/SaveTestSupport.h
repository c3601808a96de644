#pragma once
// Helpers of the save file tests: fixture files, a temporary data folder, byte images.
#include <cstdint>
#include <string>
#include <vector>

namespace cantoss::save_test {

// tests/fixtures/save/<name>
std::string SaveFixturePath(const std::string& name);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// The file's text without its final newline.
std::string ReadLine(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The fixtures the runtime wrote, each beside a .json of its values.
inline const std::vector<std::string> kSaveFixtures{"defaults", "sound-off", "skins-3", "capacity-gt-count",
                                                     "cash-nan"};
inline const std::string kFixtureLibrary = "GameCode, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Something other than a regular file, made at path for a case of the save writer.
enum class SpecialFile { DevNull, DevFull, NamedPipe, SymbolicLink, Folder };
// Makes it and returns the path to use: path itself, or for a device node that this process
// may not make (not root) the system's own device, which it cannot replace either. A link
// points to path + ".target", a regular file holding "target".
std::string MakeSpecialFile(SpecialFile kind, const std::string& path);
// The file type bits of what is at path (not following a link), 0 when nothing is there.
unsigned FileType(const std::string& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string _path;
};

}  // namespace cantoss::save_test
