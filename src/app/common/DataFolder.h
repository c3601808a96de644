#pragma once
// The data folder of one run of the game: which folder it is, the lock that tells a second
// copy of the game on the same folder that it must not save, and the throw-away folder that
// a headless autoplay plays in when no --data-dir names one (the bot's matches must never
// move a player's real progress).
//
// The lock is an advisory flock() on "cantoss.lock" in the folder, held for the whole run
// and released by the system however the process ends; the file holds the holder's process
// id, for the message the second copy shows.
#include <string>

#include "app/common/CommandLine.h"

namespace cantoss::app {

class DataFolder {
 public:
  DataFolder() = default;
  // Releases the lock; a temporary folder is deleted with everything in it (the log file is
  // closed first).
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Picks the folder (--data-dir, a fresh temporary folder for a headless autoplay or a
  // monkey run without one, else the default), makes it the persistent data path, creates it and takes the lock.
  // Returns "" or why the folder cannot be used at all.
  std::string Prepare(const Options& options);

  const std::string& path() const { return _path; }
  bool temporary() const { return _temporary; }
  // True while another running copy of the game holds the folder; this copy must not save.
  bool heldElsewhere() const { return !_heldBy.empty(); }
  // Who holds it, for messages: "process 1234" (or "another process" when it did not say).
  const std::string& heldBy() const { return _heldBy; }

 private:
  void Lock();

  std::string _path;
  bool _temporary = false;
  int _lockFd = -1;
  std::string _heldBy;
};

}  // namespace cantoss::app
