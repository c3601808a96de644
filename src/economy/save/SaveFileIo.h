#pragma once
// File operations of the save store: a bounded whole-file read, and replacing a file so that
// a crash, a kill or a full disk at any moment leaves either the old content or the new one,
// never a mix. POSIX only (the game's targets).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "economy/save/SaveError.h"

namespace cantoss {

// The largest save file anyone reads; anything longer is refused unread.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 20;

struct FileBytes {
  bool exists = false;  // false only when nothing is at the path (or the path cannot hold a file)
  std::vector<std::uint8_t> bytes;
  SaveError error;  // set when something is at the path but could not be read whole
};

// Whether a symbolic link at the path is read through or refused.
enum class Links { Follow, Refuse };

// Reads the whole file, refusing one longer than maxBytes and anything but a regular file
// (a device, a pipe, a folder; a symbolic link too with Links::Refuse). Never blocks on a pipe.
FileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes, Links links = Links::Follow);

bool FileExists(const std::string& path);

// Whether a replace waits for the disk. Without the flush a crash of the process still
// leaves the old or the new content, but a power cut may leave neither: benchmarks only.
enum class FlushToDisk { Yes, No };

// Writes the bytes to a temporary file beside `path`, flushes it to disk, renames it over
// `path` and flushes the folder. Only a regular file is ever replaced: anything else at `path`
// (a symbolic link, a device such as /dev/null, a pipe, a folder) is refused with an error
// that says what it is. On error `path` is untouched and the temporary file removed.
SaveError WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                              FlushToDisk flush = FlushToDisk::Yes);

// Copies `from` to `to` the same way (streamed, whatever its size).
SaveError CopyFileAtomically(const std::string& from, const std::string& to);

// Keeps a copy of the regular file at `path` under the first free name of "<path>.bad",
// "<path>.bad.2", "<path>.bad.3", ...: an earlier copy is never overwritten, and a symbolic
// link is refused rather than followed. keptAs receives the name used.
SaveError KeepNumberedCopy(const std::string& path, std::string& keptAs);

// Deletes the temporary files that a save killed mid-way left beside `path` (those of a
// process that is no longer running); returns how many went.
int RemoveStaleTemporaryFiles(const std::string& path);

// Deletes the file; a missing file is not an error.
SaveError RemoveFile(const std::string& path);

// Creates the folder that holds `path`, and its parents, if missing.
SaveError CreateParentFolder(const std::string& path);

}  // namespace cantoss
