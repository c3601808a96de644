#include "platform/settings/detail/SettingsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace cantoss::detail {

namespace {

// The kind column. Never renumber: files on players' devices hold these.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

// Keys and string values are BLOBs so that any bytes (NUL, broken UTF-8) come back exactly;
// SQLite's TEXT makes no such promise. Floats are REALs (a float widens to a double exactly);
// SQLite turns a NaN into NULL, which reads back as NaN. WITHOUT ROWID: the key is the only
// index and every lookup is by key. To look at a file by hand:
//   SELECT CAST(key AS TEXT), kind, CAST(value AS TEXT) FROM settings;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key BLOB PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "  // 1 int32, 2 float, 3 string
    "value"
    ") WITHOUT ROWID";

// How long a write waits for a lock held by another connection (a second copy of the game,
// or someone inspecting the file) before it counts as a failure.
constexpr int kBusyTimeoutMs = 2000;

int Primary(int rc) { return rc & 0xff; }

// SQLite's message, plus the operating system's reason where SQLite's own is vague
// ("unable to open database file").
std::string Describe(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = Primary(rc);
  if (db != nullptr && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                        primary == SQLITE_PERM || primary == SQLITE_READONLY)) {
    if (const int err = sqlite3_system_errno(db); err != 0) {
      text += " (" + std::error_code(err, std::generic_category()).message() + ")";
    }
  }
  if (primary == SQLITE_BUSY) text += " by another process (is the game running twice?)";
  return text;
}

bool IsDamage(int rc) { return Primary(rc) == SQLITE_NOTADB || Primary(rc) == SQLITE_CORRUPT; }

// Runs one statement to the end; the first row's first column goes to firstText.
int Exec(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstText != nullptr) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      *firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An empty view may carry a null pointer, which sqlite3_bind_blob would store as NULL.
int BindBytes(sqlite3_stmt* st, int index, std::string_view bytes) {
  if (bytes.empty()) return sqlite3_bind_zeroblob(st, index, 0);
  return sqlite3_bind_blob64(st, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* st, int kindIndex, const SettingValue& value) {
  const int valueIndex = kindIndex + 1;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    int rc = sqlite3_bind_int(st, kindIndex, kKindInt);
    return rc != SQLITE_OK ? rc : sqlite3_bind_int(st, valueIndex, *i);
  }
  if (const auto* f = std::get_if<float>(&value)) {
    int rc = sqlite3_bind_int(st, kindIndex, kKindFloat);
    if (rc != SQLITE_OK) return rc;
    return *f != *f ? sqlite3_bind_null(st, valueIndex) : sqlite3_bind_double(st, valueIndex, *f);
  }
  if (const auto* s = std::get_if<std::string>(&value)) {
    int rc = sqlite3_bind_int(st, kindIndex, kKindString);
    return rc != SQLITE_OK ? rc : BindBytes(st, valueIndex, *s);
  }
  return SQLITE_MISUSE;  // monostate is never written
}

// A row whose kind and stored form disagree (edited by hand, or a later version's kind)
// decodes to monostate rather than to a guess.
SettingValue Decode(sqlite3_stmt* st, int kindColumn) {
  const int kind = sqlite3_column_int(st, kindColumn);
  const int column = kindColumn + 1;
  const int type = sqlite3_column_type(st, column);
  switch (kind) {
    case kKindInt:
      if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, column);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
          return static_cast<int32_t>(v);
        }
      }
      break;
    case kKindFloat:
      if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_double(st, column));
      if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      break;
    case kKindString:
      if (type == SQLITE_BLOB || type == SQLITE_TEXT) {
        const void* bytes = sqlite3_column_blob(st, column);
        const int size = sqlite3_column_bytes(st, column);
        return size > 0 ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
      }
      break;
    default:
      break;
  }
  return std::monostate{};
}

std::string KeyOf(sqlite3_stmt* st, int column) {
  const void* bytes = sqlite3_column_blob(st, column);
  const int size = sqlite3_column_bytes(st, column);
  return size > 0 ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

int ReadAllRows(sqlite3* db, SettingMap& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) out.insert_or_assign(KeyOf(st, 0), Decode(st, 1));
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets a cached statement when the call using it ends, whichever way it ends.
struct StatementUse {
  sqlite3_stmt* st;
  ~StatementUse() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

// Moves a damaged file, and the journal that belongs to it, to the first free name of
// "<path>.bad", "<path>.bad.2", ... Nothing is ever overwritten or deleted except the
// shared-memory index, which SQLite rebuilds from the journal. Returns the new name, or
// empty with error set.
std::string SetAside(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  constexpr int kMaxCopies = 99;
  std::error_code ec;
  std::string target;
  for (int n = 1; n <= kMaxCopies && target.empty(); ++n) {
    std::string name = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (!fs::exists(name, ec) && !fs::exists(name + "-wal", ec)) target = std::move(name);
  }
  if (target.empty()) {
    error = "'" + path + ".bad' to '" + path + ".bad." + std::to_string(kMaxCopies) + "' are all taken";
    return {};
  }
  fs::rename(path, target, ec);
  if (ec) {
    error = "cannot rename it to '" + target + "': " + ec.message();
    return {};
  }
  // A journal left beside a fresh file would be replayed into it: it must go too. An empty
  // one holds nothing (SQLite makes one on opening a file in WAL mode) and is just removed.
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    if (fs::file_size(path + suffix, ec) == 0 && !ec && fs::remove(path + suffix, ec)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      error = "moved it to '" + target + "' but not its journal '" + path + suffix + "': " + ec.message();
      return {};
    }
  }
  fs::remove(path + "-shm", ec);
  return target;
}

// Copies a file through a temporary name, so that `to` is either absent or whole.
bool CopyWhole(const std::string& from, const std::string& to, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string temp = to + ".tmp";
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temp, to, ec);
  if (ec) {
    error = "cannot copy '" + from + "' to '" + to + "': " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// A file name as a URI path: the characters a URI gives a meaning to are escaped.
std::string FileUri(const std::string& path, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

// Reads every row of the file at uri (opened with flags), giving up at once on a lock.
bool ReadRowsOf(const std::string& uri, int flags, SettingMap& out, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                           nullptr);
  if (rc == SQLITE_OK) {
    SettingMap rows;
    rc = ReadAllRows(db, rows);
    if (rc == SQLITE_OK) out = std::move(rows);
  }
  if (rc != SQLITE_OK) error = Describe(db, rc);
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

}  // namespace

std::string SettingsDatabase::BackupPath(const std::string& path) { return path + ".backup"; }

bool SettingsDatabase::ReadSnapshot(const std::string& path, SettingMap& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "'" + path + "' is not there to read";
    return false;
  }
  // A copy of the file with its journal is the last committed state, whoever holds the
  // original's locks and whether or not its folder can be written (SQLite reads a WAL file
  // only where it may create its index). The copy goes to the temporary folder.
  const fs::path tempRoot = fs::temp_directory_path(ec);
  std::string folder = (tempRoot / "cantoss-settings-XXXXXX").string();
  if (!ec && mkdtemp(folder.data()) != nullptr) {
    const std::string copy = folder + "/settings.db";
    bool copied = true;
    for (const char* suffix : {"", "-wal", "-journal"}) {
      if (*suffix != '\0' && !fs::exists(path + suffix, ec)) continue;
      fs::copy_file(path + suffix, copy + suffix, ec);
      if (ec) copied = false;
    }
    const bool read = copied && ReadRowsOf(FileUri(copy, "mode=rw"), SQLITE_OPEN_READWRITE, out, error);
    fs::remove_all(folder, ec);
    if (read) return true;
    if (copied) {
      error = "'" + path + "' cannot be read: " + error;
      return false;
    }
  }
  // No room for a copy: the file alone, as it is on disk (without what its journal holds).
  if (ReadRowsOf(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY, out, error)) return true;
  error = "'" + path + "' cannot be read: " + error;
  return false;
}

SettingsDatabase::SettingsDatabase(sqlite3* db, std::string path) : _db(db), _path(std::move(path)) {}

SettingsDatabase::~SettingsDatabase() {
  for (sqlite3_stmt* st : {_select, _contains, _upsert, _delete, _deleteAll}) sqlite3_finalize(st);
  sqlite3_close_v2(_db);
}

bool SettingsDatabase::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&_select, "SELECT kind, value FROM settings WHERE key = ?1"},
      {&_contains, "SELECT 1 FROM settings WHERE key = ?1"},
      {&_upsert,
       "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&_delete, "DELETE FROM settings WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM settings"},
  };
  for (const auto& [st, sql] : statements) {
    const int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
  }
  return true;
}

bool SettingsDatabase::Fail(int rc) {
  _lastError = Describe(_db, rc);
  return false;
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::string& path, OpenMode mode) {
  enum class Verdict { Ok, Damaged, Unusable };
  struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::unique_ptr<SettingsDatabase> database;
    std::string why;
  };

  auto attempt = [&path, mode]() {
    Attempt a;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
      a.why = "cannot open '" + path + "': " + Describe(db, rc);
      sqlite3_close_v2(db);
      return a;
    }
    a.database.reset(new SettingsDatabase(db, path));
    sqlite3_busy_timeout(db, mode == OpenMode::Start ? kBusyTimeoutMs : 0);

    // SQLite quietly opens a write-protected file read-only; the caller reads what it holds.
    if (sqlite3_db_readonly(db, "main") == 1) {
      a.why = "cannot write to '" + path + "': the file is read-only";
      a.database.reset();
      return a;
    }

    auto failed = [&](Verdict verdict, std::string why) {
      a.verdict = verdict;
      a.why = verdict == Verdict::Damaged ? std::move(why) : "cannot use '" + path + "': " + why;
      // Leave a damaged file as found: no checkpoint of its journal on close.
      if (verdict == Verdict::Damaged) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      a.database.reset();
      return std::move(a);
    };
    auto failedWith = [&](int rc) {
      return failed(IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, Describe(db, rc));
    };

    // Nothing is written until the file has passed its checks, so that a damaged or foreign
    // file is set aside exactly as it was found. The file is a few pages: checking every one
    // costs well under a millisecond and keeps it from failing halfway through a session.
    // The locking mode comes before the first read: only then does SQLite keep the WAL index
    // in memory instead of a -shm file (see below).
    if (int rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE"); rc != SQLITE_OK) return failedWith(rc);
    std::string check;
    // integrity_check, not quick_check: only the full check finds rows out of key order, on
    // which a lookup misses what a write stored.
    if (int rc = Exec(db, "PRAGMA integrity_check(1)", &check); rc != SQLITE_OK) return failedWith(rc);
    if (check != "ok") return failed(Verdict::Damaged, "integrity check: " + check);
    // Writes only to a file that has no settings table yet. A sound SQLite file whose
    // "settings" is not our table belongs to someone else.
    if (int rc = Exec(db, kSchema); rc != SQLITE_OK) {
      return Primary(rc) == SQLITE_ERROR ? failed(Verdict::Damaged, "not a settings file: " + Describe(db, rc))
                                         : failedWith(rc);
    }
    if (!a.database->Prepare()) return failed(Verdict::Damaged, "not a settings file: " + a.database->lastError());

    // Durability: every Set commits its own transaction. In WAL mode with synchronous=NORMAL
    // the commit is in the operating system's hands (written to the -wal file) before Set
    // returns, so it survives the game being killed or crashing at any instant; only a power
    // cut or kernel crash can lose the last few commits, never the file's consistency.
    // synchronous=FULL would add an fsync to every Set: milliseconds on phone flash, for each
    // coin credited. A rollback journal (if WAL is refused) is just as safe against a kill.
    // The running game is the file's only user: an exclusive lock keeps the WAL index in
    // our own memory (no -shm file, no lock calls per transaction: a Get costs half as much)
    // and stops a second copy of the game from interleaving its writes with ours; that copy
    // waits kBusyTimeoutMs, then runs in memory and says so. Inspect the file with the game
    // closed.
    std::string mode;
    if (int rc = Exec(db, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) return failedWith(rc);
    if (mode != "wal") {
      Debug::LogWarning("Settings: '" + path + "' keeps its '" + mode + "' journal instead of write-ahead logging");
    }
    if (int rc = Exec(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return failedWith(rc);
    a.verdict = Verdict::Ok;
    return a;
  };

  OpenResult result;
  if (path.empty()) {
    result.error = "no settings file was named";
    return result;
  }
  const std::string backup = BackupPath(path);
  Attempt a = attempt();
  if (a.verdict == Verdict::Damaged && mode == OpenMode::Start) {
    result.damage = a.why;
    std::string moveError;
    result.setAside = SetAside(path, moveError);
    if (result.setAside.empty()) {
      result.error = "'" + path + "' is damaged (" + a.why + ") and could not be set aside: " + moveError;
      // The backup stands in for it, in memory, until the file can be dealt with.
      std::string ignored;
      if (ReadSnapshot(backup, result.readableValues, ignored)) {
        result.readable = true;
        result.restoredFrom = backup;
      }
      return result;
    }
    std::error_code ec;
    std::string copyError;
    const bool restored = std::filesystem::exists(backup, ec) && CopyWhole(backup, path, copyError);
    if (!copyError.empty()) Debug::LogError("Settings: " + copyError);
    a = attempt();
    if (restored && a.verdict == Verdict::Ok) {
      result.restoredFrom = backup;
    } else if (restored) {
      // The backup is no better: drop its copy (the backup itself stays) and start fresh.
      Debug::LogError("Settings: the backup '" + backup + "' cannot be used either (" + a.why + ")");
      for (const char* suffix : {"", "-wal", "-journal"}) std::filesystem::remove(path + suffix, ec);
      a = attempt();
    }
    if (a.verdict == Verdict::Damaged) a.why = "cannot start a fresh '" + path + "': " + a.why;
  }
  if (a.verdict != Verdict::Ok) {
    result.error = std::move(a.why);
    // Only a start reads what the file holds; a retry keeps the values already in memory,
    // and copying the file every second would be work thrown away.
    if (mode == OpenMode::Start) {
      std::string ignored;
      result.readable = ReadSnapshot(path, result.readableValues, ignored);
    }
    return result;
  }
  result.database = std::move(a.database);
  if (mode == OpenMode::Start) {
    // Taken when the file has just passed its checks: the last state known to be sound.
    if (std::string error; !result.database->BackUpTo(backup, error)) {
      Debug::LogWarning("Settings: no backup taken this time: " + error);
    }
  }
  return result;
}

bool SettingsDatabase::BackUpTo(const std::string& target, std::string& error) {
  const std::string temp = target + ".tmp";
  std::error_code ec;
  std::filesystem::remove(temp, ec);  // what a killed start left
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // The copy is thrown away unless it is whole, so its own journal and SQLite's flushes of
  // it protect nothing: they were eight waits for the disk at every start. It is flushed
  // once, below, before the rename makes it the backup.
  if (rc == SQLITE_OK) rc = Exec(copy, "PRAGMA synchronous=OFF");
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", _db, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(copy);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  // The copy takes the original's write-ahead flag with its pages; a plain journal lets it
  // be opened where no index file can be made beside it.
  if (rc == SQLITE_OK) rc = Exec(copy, "PRAGMA journal_mode=DELETE");
  if (rc != SQLITE_OK) error = "cannot write '" + temp + "': " + Describe(copy, rc);
  sqlite3_close_v2(copy);
  if (rc == SQLITE_OK) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0) error = "cannot flush '" + temp + "': " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
  }
  if (error.empty() && rc == SQLITE_OK) {
    std::filesystem::rename(temp, target, ec);
    if (ec) error = "cannot rename '" + temp + "' to '" + target + "': " + ec.message();
  }
  if (!error.empty()) std::filesystem::remove(temp, ec);
  return error.empty();
}

bool SettingsDatabase::Write(std::string_view key, const SettingValue& value) {
  StatementUse use{_upsert};
  if (int rc = BindBytes(_upsert, 1, key); rc != SQLITE_OK) return Fail(rc);
  if (int rc = BindValue(_upsert, 2, value); rc != SQLITE_OK) return Fail(rc);
  if (int rc = sqlite3_step(_upsert); rc != SQLITE_DONE) return Fail(rc);
  return true;
}

SettingsDatabase::Lookup SettingsDatabase::Read(std::string_view key, SettingValue& value) {
  StatementUse use{_select};
  if (int rc = BindBytes(_select, 1, key); rc != SQLITE_OK) {
    Fail(rc);
    return Lookup::Failed;
  }
  const int rc = sqlite3_step(_select);
  if (rc == SQLITE_ROW) {
    value = Decode(_select, 0);
    return Lookup::Found;
  }
  if (rc == SQLITE_DONE) return Lookup::Missing;
  Fail(rc);
  return Lookup::Failed;
}

SettingsDatabase::Lookup SettingsDatabase::Contains(std::string_view key) {
  StatementUse use{_contains};
  if (int rc = BindBytes(_contains, 1, key); rc != SQLITE_OK) {
    Fail(rc);
    return Lookup::Failed;
  }
  const int rc = sqlite3_step(_contains);
  if (rc == SQLITE_ROW) return Lookup::Found;
  if (rc == SQLITE_DONE) return Lookup::Missing;
  Fail(rc);
  return Lookup::Failed;
}

bool SettingsDatabase::Remove(std::string_view key) {
  StatementUse use{_delete};
  if (int rc = BindBytes(_delete, 1, key); rc != SQLITE_OK) return Fail(rc);
  if (int rc = sqlite3_step(_delete); rc != SQLITE_DONE) return Fail(rc);
  return true;
}

bool SettingsDatabase::RemoveAll() {
  StatementUse use{_deleteAll};
  if (int rc = sqlite3_step(_deleteAll); rc != SQLITE_DONE) return Fail(rc);
  return true;
}

bool SettingsDatabase::WriteChanges(const SettingChanges& changes) {
  if (int rc = Exec(_db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return Fail(rc);
  bool ok = !changes.clearedFirst || RemoveAll();
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    ok = it->second ? Write(it->first, *it->second) : Remove(it->first);
  }
  if (ok) {
    if (int rc = Exec(_db, "COMMIT"); rc != SQLITE_OK) ok = Fail(rc);
  }
  if (!ok) Exec(_db, "ROLLBACK");  // may fail when SQLite rolled back already; lastError() stays
  return ok;
}

bool SettingsDatabase::ReadAll(SettingMap& out) {
  if (int rc = ReadAllRows(_db, out); rc != SQLITE_OK) return Fail(rc);
  return true;
}

}  // namespace cantoss::detail
