#pragma once
// The one shape in which every reader of outside data (scene and template files, data
// assets, state graphs, action lists, the save file) reports what it refuses: the reason,
// and the place as far as the reader knows it: the file, the path inside it ("objects[3]
// \"Can\" > Throwable > reviveWaitTime") and, for binary data, the byte offset. The place is
// kept apart from the reason so no reader writes it into its texts by hand; ToString() gives
// the text the log and the player's report show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cantoss {

struct DataError {
  std::string message;  // empty when nothing went wrong
  std::string file;
  std::string path;
  std::optional<uint64_t> offset;

  DataError() = default;
  explicit DataError(std::string why, std::string inFile = {}, std::string at = {})
      : message(std::move(why)), file(std::move(inFile)), path(std::move(at)) {}
  static DataError AtByte(uint64_t byte, std::string why, std::string inFile = {}) {
    DataError e(std::move(why), std::move(inFile));
    e.offset = byte;
    return e;
  }

  explicit operator bool() const { return !message.empty(); }

  // "file: path: message", "byte 12 (0x0c): message"; parts the error lacks are left out.
  std::string ToString() const;
};

// Where a reader is inside one file. A reader enters a part for as long as it reads it; the
// scope leaves it again however the reader returns, so the path never goes stale.
class DataPath {
 public:
  explicit DataPath(std::string file) : _file(std::move(file)) {}

  const std::string& file() const { return _file; }
  // The parts entered, joined with " > " ("[2]" items join their list directly).
  std::string Where() const { return _joined; }

  class Scope {
   public:
    explicit Scope(DataPath& path) : _path(&path) {}
    Scope(Scope&& other) noexcept : _path(std::exchange(other._path, nullptr)) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Scope& operator=(Scope&&) = delete;
    ~Scope() {
      if (_path != nullptr) _path->Leave();
    }

   private:
    DataPath* _path;
  };
  [[nodiscard]] Scope Enter(std::string_view part) {
    _marks.push_back(_joined.size());
    if (!_joined.empty() && !part.empty() && part.front() != '[') _joined += " > ";
    _joined += part;
    return Scope(*this);
  }

  // What read() returns, read with part entered.
  template <class Read>
  auto Within(std::string_view part, Read&& read) {
    auto scope = Enter(part);
    return read();
  }

  // An error at the current place.
  DataError Error(std::string message) const { return DataError(std::move(message), _file, Where()); }
  // The text of an error at the current place (the form loaders return).
  std::string Fail(std::string message) const { return Error(std::move(message)).ToString(); }

 private:
  void Leave() {
    _joined.resize(_marks.back());
    _marks.pop_back();
  }

  std::string _file;
  // The path kept joined as parts are entered, and where each part began: loaders take the
  // place of every component and reference they read, in case a later check refuses it.
  std::string _joined;
  std::vector<size_t> _marks;
};

}  // namespace cantoss
