/*
 * Tests the process-wide settings store, which keeps typed values in a SQLite file and falls back
 * to memory when no file can be used. Backend tests run the same checks on both, and the rest
 * cover switching files, damage, backups, locks, kills and failing writes. The store is static, so
 * the fixture closes it before and after each case and gives each a new folder. Tests that need
 * another process, a file limit or fewer capabilities fork, and the children leave through _exit
 * so that they neither continue the test run nor delete the parent's folder.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace cantoss {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using Value = std::variant<int32_t, float, std::string>;

// Owns a new folder under the system's temporary path and deletes it with its contents at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "cantoss-settings-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of a
    // std::string, which then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    _path = pattern;
  }
  ~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

// A file that cannot be opened reads as an empty string, so callers that depend on a fixture check
// for emptiness themselves.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Writes by size, so bytes after a NUL are kept.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes no SQLite file starts with; the same every run.
std::string Garbage(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Unsigned arithmetic wraps at 32 bits, which is defined. The top byte is used because the low
    // bits of such a sequence repeat quickly. Equal size and seed give equal bytes, so a test can
    // compute the expected content again without keeping it.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// Compares bits, so -0.0 and 0.0 differ although == calls them equal. Any NaN matches any other,
// whatever its bits.
bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// A variant holds one alternative, so exactly one of the three setters runs and the stored type
// follows the Value's type.
void Set(std::string_view key, const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) settings::Settings::SetInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) settings::Settings::SetFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) settings::Settings::SetString(key, *s);
}

// What each getter returns, with defaults that no case stores.
struct Reading {
  int32_t i = -777;
  float f = -777.5f;
  std::string s = "<default>";
};

// Asks for the key through all three getters, so a value that also answers under a wrong type
// shows up as a missing default.
Reading Read(std::string_view key) {
  const Reading defaults;
  return {settings::Settings::GetInt(key, defaults.i), settings::Settings::GetFloat(key, defaults.f),
          settings::Settings::GetString(key, defaults.s)};
}

// The reading a key holding exactly this value gives: its own type's getter returns it,
// the others their defaults.
Reading Expected(const Value& value) {
  Reading r;
  if (const auto* i = std::get_if<int32_t>(&value)) r.i = *i;
  if (const auto* f = std::get_if<float>(&value)) r.f = *f;
  if (const auto* s = std::get_if<std::string>(&value)) r.s = *s;
  return r;
}

void ExpectReading(const Reading& got, const Reading& want) {
  EXPECT_EQ(got.i, want.i);
  EXPECT_TRUE(SameFloat(got.f, want.f)) << got.f << " instead of " << want.f;
  // The sizes are compared on their own so that a failure still shows how long the strings were.
  EXPECT_EQ(got.s.size(), want.s.size());
  EXPECT_TRUE(got.s == want.s);  // no dump: some cases are a megabyte of bytes
}

size_t ErrorCount(const LogCapture& log) {
  const auto lines = log.Lines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const LogCapture::Line& l) {
    return l.level == LogLevel::Error;
  }));
}

// Every case starts with no store open and a fresh folder, and closes what it opened.
class SettingsTest : public ::testing::Test {
 protected:
  // The store outlives a test, so whatever an earlier one left open is closed first.
  void SetUp() override { settings::Settings::Close(); }
  void TearDown() override { settings::Settings::Close(); }
  std::string DbPath() const { return (folder.path() / "settings.db").string(); }

  // Members are destroyed after TearDown, so the store is closed by the time its folder is
  // deleted.
  TempFolder folder;
  LogCapture log;
};

// The same behaviour is owed by the database and by the in-memory stand-in.
enum class Backend { Database, Memory };

class SettingsBackendTest : public SettingsTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    if (GetParam() == Backend::Database) {
      // The memory variant opens nothing and relies on the fallback. A failed ASSERT in SetUp
      // keeps the test body from running on the wrong store.
      ASSERT_EQ(settings::Settings::Open(DbPath()), "");
    }
  }
  // Closes and opens the file again; the memory store has nothing to reopen.
  bool Reopen() {
    // Callers either use the result to run their checks a second time or ignore it and check once,
    // on the reopened file or on memory.
    if (GetParam() != Backend::Database) return false;
    settings::Settings::Close();
    EXPECT_EQ(settings::Settings::Open(DbPath()), "");
    return true;
  }
};

INSTANTIATE_TEST_SUITE_P(Backends, SettingsBackendTest, ::testing::Values(Backend::Database, Backend::Memory),
                         [](const auto& info) { return info.param == Backend::Database ? "Database" : "Memory"; });

TEST_P(SettingsBackendTest, EveryValueReadsBackExactly) {
  struct Case {
    const char* name;
    std::string key;
    Value value;
  };
  // Some keys are there to collide: "Money" and "money" would meet if case were ignored, and
  // "k\0ey" and "k" if keys ended at a NUL. The s suffix keeps the NULs in a literal: "a\0b\0"s is
  // four bytes long.
  const Case cases[] = {
      {"money", "Money", int32_t{1000}},
      {"case-sensitive key", "money", int32_t{5}},
      {"zero", "TotalRevenue", int32_t{0}},
      {"int min", "min", std::numeric_limits<int32_t>::min()},
      {"int max", "max", std::numeric_limits<int32_t>::max()},
      {"float", "volume", 0.1f},
      {"negative zero", "negzero", -0.0f},
      {"infinity", "inf", std::numeric_limits<float>::infinity()},
      {"minus infinity", "-inf", -std::numeric_limits<float>::infinity()},
      {"denormal", "tiny", std::numeric_limits<float>::denorm_min()},
      {"float max", "huge", std::numeric_limits<float>::max()},
      {"NaN", "nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty string", "RatePromptShown", ""s},
      {"utf-8 string", "greeting", "¡Hola, señor! 世界 🎯"s},
      {"embedded NUL", "nul", "a\0b\0"s},
      {"invalid utf-8", "bytes", "\xff\xfe\xc3("s},
      {"one mebibyte", "big", std::string(1 << 20, 'x') + "end"},
      {"empty key", "", int32_t{7}},
      {"utf-8 key", "Idioma_Español", int32_t{10}},
      {"key with NUL", "k\0ey"s, int32_t{2}},
      {"prefix of that key", "k", int32_t{1}},
      {"SQL in key", "x'); DROP TABLE settings; --", "y'; DELETE FROM settings; --"s},
  };
  // Everything is stored before anything is read, so a key that overwrote another is caught.
  for (const Case& c : cases) Set(c.key, c.value);
  auto expectAll = [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(settings::Settings::HasKey(c.key));
      ExpectReading(Read(c.key), Expected(c.value));
    }
  };
  expectAll();
  if (Reopen()) {
    SCOPED_TRACE("after reopening");
    expectAll();
  }
}

TEST_P(SettingsBackendTest, SettingAnotherTypeReplacesTheValue) {
  const Value first[] = {int32_t{5}, 2.5f, "first"s};
  const Value second[] = {int32_t{9}, 7.25f, "second"s};
  for (const Value& a : first) {
    for (const Value& b : second) {
      SCOPED_TRACE("index " + std::to_string(a.index()) + " then " + std::to_string(b.index()));
      // The key is made of the two type indices, where 0 is int, 1 float and 2 string; all nine
      // pairs run, same type included.
      const std::string key = "key" + std::to_string(a.index()) + std::to_string(b.index());
      Set(key, a);
      Set(key, b);
      EXPECT_TRUE(settings::Settings::HasKey(key));
      ExpectReading(Read(key), Expected(b));
    }
  }
  // key02 went from int to string; one changed type is enough to see that the replacement reached
  // the file.
  if (Reopen()) ExpectReading(Read("key02"), Expected("second"s));
}

TEST_P(SettingsBackendTest, MissingKeysReadAsTheirDefaults) {
  EXPECT_FALSE(settings::Settings::HasKey("absent"));
  EXPECT_EQ(settings::Settings::GetInt("absent"), 0);
  EXPECT_EQ(settings::Settings::GetInt("absent", 1000), 1000);
  EXPECT_EQ(settings::Settings::GetFloat("absent"), 0.0f);
  EXPECT_EQ(settings::Settings::GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(settings::Settings::GetString("absent"), "");
  EXPECT_EQ(settings::Settings::GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(settings::Settings::HasKey("absent")) << "reading a key must not create it";
}

TEST_P(SettingsBackendTest, DeleteKeyRemovesOnlyThatKey) {
  settings::Settings::SetInt("Money", 10);
  settings::Settings::SetFloat("volume", 0.5f);
  settings::Settings::SetString("name", "Ana");
  settings::Settings::DeleteKey("volume");
  // Deleting a key that was never set must do nothing, not even to the other keys.
  settings::Settings::DeleteKey("never set");
  Reopen();
  EXPECT_FALSE(settings::Settings::HasKey("volume"));
  EXPECT_EQ(settings::Settings::GetFloat("volume", 1.0f), 1.0f);
  EXPECT_EQ(settings::Settings::GetInt("Money"), 10);
  EXPECT_EQ(settings::Settings::GetString("name"), "Ana");
}

TEST_P(SettingsBackendTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  settings::Settings::SetInt("Money", 10);
  settings::Settings::SetString("name", "Ana");
  settings::Settings::DeleteAll();
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  EXPECT_FALSE(settings::Settings::HasKey("name"));
  // Written after DeleteAll and checked after the reopen, so the file itself must still take
  // values.
  settings::Settings::SetInt("NoAds", 1);
  Reopen();
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  EXPECT_EQ(settings::Settings::GetInt("NoAds"), 1);
}

TEST_P(SettingsBackendTest, CallsFromSeveralThreadsAreSerialised) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int k = 0; k < kKeys; ++k) {
        // Keys start with the thread's number, so no other thread writes them and reading back k
        // at once is certain if calls do not disturb each other. "shared" is written by all of
        // them.
        const std::string key = std::to_string(t) + "/" + std::to_string(k);
        settings::Settings::SetInt(key, k);
        settings::Settings::SetInt("shared", k);
        // Any other value ends the whole test program on the spot.
        if (settings::Settings::GetInt(key, -1) != k) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(settings::Settings::GetInt(std::to_string(t) + "/" + std::to_string(k), -1), k);
  }
  // Each thread writes 0 to 199 in order, so whichever thread writes last, its last value is 199.
  EXPECT_EQ(settings::Settings::GetInt("shared", -1), kKeys - 1);
}

TEST_F(SettingsTest, OpenedFilesKeepTheirOwnValues) {
  const std::string other = (folder.path() / "other.db").string();
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  settings::Settings::SetInt("Money", 1);
  // Opens the second file without closing the first: Open itself has to let go of the old one, and
  // the value 1 must neither appear here nor get lost.
  ASSERT_EQ(settings::Settings::Open(other), "");
  EXPECT_EQ(settings::Settings::Path(), other);
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  settings::Settings::SetInt("Money", 2);
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_EQ(settings::Settings::GetInt("Money"), 1);
  EXPECT_EQ(ErrorCount(log), 0u);
}

TEST_F(SettingsTest, WithoutAFileTheStoreWorksInMemoryAndSaysSoOnce) {
  settings::Settings::SetInt("Money", 1500);
  settings::Settings::SetString("name", "Ana");
  EXPECT_EQ(settings::Settings::GetInt("Money"), 1500);
  EXPECT_TRUE(settings::Settings::HasKey("name"));
  EXPECT_FALSE(settings::Settings::IsOpen());
  // Four calls have used the memory store by now, but the missing file is reported once, not per
  // call.
  EXPECT_EQ(ErrorCount(log), 1u);
  EXPECT_TRUE(log.Contains("no settings file is open"));

  // Closing a file starts a new in-memory episode, reported again.
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  settings::Settings::Close();
  // The 1500 set earlier lived in the first in-memory episode and is gone. This call is also what
  // uses the store again and brings the second error.
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  EXPECT_EQ(ErrorCount(log), 2u);
}

TEST_F(SettingsTest, AnUnusablePathFallsBackToMemoryWithOneClearError) {
  WriteFile(folder.path() / "file", "not a folder");
  fs::create_directory(folder.path() / "folder");
  struct Case {
    const char* name;
    std::string path;
  };
  // All four fail for reasons that also hold for root, so the test does not depend on who runs it.
  const Case cases[] = {
      {"missing folder", (folder.path() / "missing" / "settings.db").string()},
      {"parent is a file", (folder.path() / "file" / "settings.db").string()},
      {"path is a folder", (folder.path() / "folder").string()},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const std::string error = settings::Settings::Open(c.path);
    EXPECT_NE(error, "");
    // An empty path leaves nothing to quote, so for it just the failure is checked.
    if (!c.path.empty()) {
      EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
    }
    EXPECT_FALSE(settings::Settings::IsOpen());
    settings::Settings::SetInt("Money", 42);
    EXPECT_EQ(settings::Settings::GetInt("Money"), 42);
    // Open has already reported the problem, so using the memory store afterwards must not add a
    // second error.
    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_TRUE(log.Contains(error));
  }
  // Open does not create missing folders; OpenInDataFolder, tested next, does.
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));
  EXPECT_EQ(ReadFile(folder.path() / "file"), "not a folder");
}

TEST_F(SettingsTest, OpenInDataFolderCreatesTheFolder) {
  // The data path belongs to the whole process, so it is put back before the checks on the failed
  // open.
  const std::string saved = Application::persistentDataPath();
  const fs::path data = folder.path() / "data" / "cantoss";
  Application::SetPersistentDataPath(data.string());
  EXPECT_EQ(settings::Settings::OpenInDataFolder(), "");
  EXPECT_EQ(settings::Settings::Path(), (data / "settings.db").string());
  settings::Settings::SetInt("Money", 3);
  EXPECT_TRUE(fs::exists(data / "settings.db"));

  WriteFile(folder.path() / "file", "");
  // The parent is a regular file, so the folder cannot be created, whatever the permissions.
  const fs::path blocked = folder.path() / "file" / "cantoss";
  Application::SetPersistentDataPath(blocked.string());
  const std::string error = settings::Settings::OpenInDataFolder();
  Application::SetPersistentDataPath(saved);
  EXPECT_NE(error.find("data folder '" + blocked.string() + "'"), std::string::npos) << error;
  EXPECT_FALSE(settings::Settings::IsOpen());
  EXPECT_FALSE(settings::Settings::HasKey("Money")) << "the previous store must not leak into the fallback";
  settings::Settings::SetInt("Money", 4);
  EXPECT_EQ(settings::Settings::GetInt("Money"), 4);
  EXPECT_EQ(ErrorCount(log), 1u);
}

// A damaged file is kept byte for byte beside a fresh store that works and persists.
TEST_F(SettingsTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
  // A real settings file with one page overwritten.
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  // Fifty values of 100 bytes are more than one 4096-byte page holds, so the file has pages beyond
  // the first to damage.
  for (int i = 0; i < 50; ++i) settings::Settings::SetString("key" + std::to_string(i), std::string(100, 'v'));
  // Closing first lets SQLite move its journal into the main file, which is then read as plain
  // bytes.
  settings::Settings::Close();
  std::string damagedPage = ReadFile(DbPath());
  ASSERT_GE(damagedPage.size(), 3u * 4096u);
  // Overwrites bytes 4104 to 6103, inside the second page. The first page, with SQLite's header,
  // stays whole, and so does the file's length, so the damage is not visible from the start of the
  // file.
  damagedPage.replace(4096 + 8, 2000, Garbage(2000, 3));
  fs::remove(DbPath());

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The second case is 16 bytes of genuine header and 4080 of garbage, exactly one 4096-byte page.
  // The last is a sound SQLite file whose settings table belongs to something else; it must be
  // treated as damaged too.
  const Case cases[] = {
      {"garbage", Garbage(5000, 1)},
      {"SQLite header then garbage", "SQLite format 3\0"s + Garbage(4080, 2)},
      {"damaged page", damagedPage},
      {"another program's settings table", ReadFile(CANTOSS_FIXTURE_DIR "/settings/foreign-table.db")},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent fixture would read as empty and test something else, so the case stops here.
    ASSERT_FALSE(c.bytes.empty());
    const fs::path caseFolder = folder.path() / std::to_string(index++);
    fs::create_directory(caseFolder);
    const std::string path = (caseFolder / "settings.db").string();
    WriteFile(path, c.bytes);
    log.Clear();

    // Damage is not a failure of Open: it returns an empty string and the store is usable, while
    // the log carries the message.
    EXPECT_EQ(settings::Settings::Open(path), "");
    EXPECT_TRUE(settings::Settings::IsOpen());
    EXPECT_TRUE(ReadFile(path + ".bad") == c.bytes) << "the damaged file must be kept as it was";
    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_TRUE(log.Contains("'" + path + "' is damaged"));
    EXPECT_TRUE(log.Contains("moved it to '" + path + ".bad'"));

    EXPECT_FALSE(settings::Settings::HasKey("key0"));
    EXPECT_FALSE(settings::Settings::HasKey("Money"));
    settings::Settings::SetInt("Money", 5);
    settings::Settings::Close();
    // The second open finds the fresh file sound, so the count below stays at one error.
    EXPECT_EQ(settings::Settings::Open(path), "");
    EXPECT_EQ(settings::Settings::GetInt("Money"), 5);
    EXPECT_EQ(ErrorCount(log), 1u);
    settings::Settings::Close();
  }
}

TEST_F(SettingsTest, SettingAsideNeverOverwritesAnEarlierCopy) {
  const std::string wal = Garbage(1000, 9);
  // The first free name is .bad.2, since .bad is taken here.
  WriteFile(DbPath() + ".bad", "an earlier damaged file");
  WriteFile(DbPath(), Garbage(5000, 7));
  WriteFile(DbPath() + "-wal", wal);
  EXPECT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_EQ(ReadFile(DbPath() + ".bad"), "an earlier damaged file");
  // The same size and seed give the same bytes again, so this compares the whole file.
  EXPECT_EQ(ReadFile(DbPath() + ".bad.2"), Garbage(5000, 7));
  // The journal goes with its file: replayed into the fresh store, it would corrupt it.
  EXPECT_EQ(ReadFile(DbPath() + ".bad.2-wal"), wal);
  EXPECT_TRUE(log.Contains("moved it to '" + DbPath() + ".bad.2'"));
  settings::Settings::SetInt("Money", 6);
  EXPECT_EQ(settings::Settings::GetInt("Money"), 6);
}

// The child writes key i, then reports i on a pipe; it is killed at some instant after the
// parent has heard `reports` of them. Whatever it reported must be in the file.
TEST_F(SettingsTest, EveryReportedSetSurvivesSigkill) {
  // Three kill points: right at the start, and after the file has taken hundreds and thousands of
  // writes.
  for (const int reports : {1, 200, 2000}) {
    SCOPED_TRACE("killed after " + std::to_string(reports) + " reports");
    std::error_code ec;
    // The -wal and -shm files belong to the database; left over from the previous round, they
    // would be taken for part of the new one.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath() + suffix, ec);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Failures in the child use their own exit codes, which the status check after the kill
      // turns into a readable message.
      if (!settings::Settings::Open(DbPath()).empty()) _exit(2);
      // The bound is meant to be out of reach; a child that got there would exit normally and fail
      // the signal check.
      for (int32_t i = 0; i < 10'000'000; ++i) {
        const std::string n = std::to_string(i);
        settings::Settings::SetInt("int/" + n, i);
        settings::Settings::SetFloat("float/" + n, static_cast<float>(i) + 0.5f);
        settings::Settings::SetString("string/" + n, "value " + n);
        settings::Settings::SetInt("Money", i);
        // Writes this small to a pipe are not split, so the parent reads whole numbers. The report
        // comes after all four sets, so hearing i means that they returned.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      _exit(0);
    }
    // With this copy of the write end closed, the child's death is the end of the pipe, and hear
    // returns false instead of blocking.
    close(fds[1]);
    int32_t last = -1;
    int heard = 0;
    auto hear = [&] {
      int32_t i;
      if (read(fds[0], &i, sizeof i) != sizeof i) return false;
      last = std::max(last, i);
      ++heard;
      return true;
    };
    while (heard < reports && hear()) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written just before the kill are still in the pipe. They are promises too, so they
    // are read and raise last.
    while (hear()) {
    }
    close(fds[0]);
    // The child must have died from the kill itself, not from failing to open the store or to
    // write its report.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    ASSERT_GE(heard, reports);

    log.Clear();
    ASSERT_EQ(settings::Settings::Open(DbPath()), "");
    EXPECT_EQ(ErrorCount(log), 0u) << "a killed writer must leave a sound file";
    EXPECT_FALSE(fs::exists(DbPath() + ".bad"));
    for (int32_t i = 0; i <= last; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_EQ(settings::Settings::GetInt("int/" + n, -1), i);
      ASSERT_EQ(settings::Settings::GetFloat("float/" + n), static_cast<float>(i) + 0.5f) << n;
      ASSERT_EQ(settings::Settings::GetString("string/" + n), "value " + n);
    }
    // The child may have stored later values before it died, without getting to report them, so
    // Money can be ahead of last.
    EXPECT_GE(settings::Settings::GetInt("Money", -1), last);
    settings::Settings::Close();
  }
}

// Another process holding the store: it opens the file and stores `money`, then waits while
// the test works beside it; Release lets it store `moneyAtExit` (when set), close and exit.
class OtherProcess {
 public:
  // The constructor runs in both processes after the fork. The parent returns at once; the child
  // does its whole life in here and leaves through _exit, so it never comes back into the test.
  OtherProcess(const std::string& db, int32_t money, std::optional<int32_t> moneyAtExit = std::nullopt) {
    if (pipe(_ready) != 0 || pipe(_quit) != 0) return;
    _child = fork();
    // Also taken when fork fails: _child is then -1 and Ready returns false without reading.
    if (_child != 0) return;
    if (!settings::Settings::Open(db).empty()) _exit(2);
    settings::Settings::SetInt("Money", money);
    char c = 1;
    if (write(_ready[1], &c, 1) != 1) _exit(3);
    // Blocks until Release sends its byte, which keeps the store open and its lock held while the
    // test works.
    if (read(_quit[0], &c, 1) != 1) _exit(4);
    if (moneyAtExit) settings::Settings::SetInt("Money", *moneyAtExit);
    settings::Settings::Close();
    _exit(0);
  }
  ~OtherProcess() {
    for (int fd : {_ready[0], _ready[1], _quit[0], _quit[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  // True once the other process holds the store.
  bool Ready() {
    char c;
    return _child > 0 && read(_ready[0], &c, 1) == 1;
  }
  // Lets it go on and waits for it; its exit status (0: every step went well).
  int Release() {
    // Call it after Ready. A child ended by a signal gives 128 plus the signal's number, as shells
    // do, so it cannot pass for the 0 of a good run.
    char c = 1;
    if (write(_quit[1], &c, 1) != 1) return -1;
    int status = 0;
    waitpid(_child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  // -1 marks a descriptor that was never opened, so the destructor skips it when a pipe call
  // failed.
  int _ready[2] = {-1, -1};
  int _quit[2] = {-1, -1};
  pid_t _child = -1;
};

// A second copy of the game must neither block for good nor write under the first one's feet.
TEST_F(SettingsTest, ASecondProcessOnTheSameFileRunsInMemory) {
  // The other process stores 1000 now and 1100 on release; the second write shows that it could
  // still save with this process beside it.
  OtherProcess first(DbPath(), 1000, 1100);
  ASSERT_TRUE(first.Ready());
  const std::string error = settings::Settings::Open(DbPath());
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  EXPECT_FALSE(settings::Settings::IsOpen());
  settings::Settings::SetInt("Money", 5);
  ASSERT_EQ(first.Release(), 0);
  // This open drops the in-memory 5 and reads the file: 1100 means that nothing from this process
  // got in.
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_EQ(settings::Settings::GetInt("Money"), 1100);
}

// Runs body in a child process, which exits with the number (from 1) of the first check that
// failed; the child's limits, capabilities and store die with it.
template <class Body>
void InChild(Body body) {
  // The body gets a check function instead of gtest's macros, whose failures would stay in the
  // child; the exit status is the one thing that comes back. Checks go on after a failure, but the
  // first number is kept.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int firstFailed = 0;
    int made = 0;
    auto check = [&firstFailed, &made](bool ok) {
      ++made;
      // An exit status has 8 bits: check 256 would come out as 0, a success, so the number stops
      // at 255.
      if (!ok && firstFailed == 0) firstFailed = std::min(made, 255);
    };
    body(check);
    _exit(firstFailed);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended with status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the number of the first check that failed, counted from 1";
}

// A disk that refuses writes mid-session (here: a file size limit) loses nothing: the store
// carries on in memory, says so, and once the disk takes writes again the next Set, or the
// next RetryWrites, saves every change made meanwhile (deletions too).
TEST_F(SettingsTest, AFullDiskKeepsChangesUntilTheyCanBeWritten) {
  for (const bool bySet : {true, false}) {
    SCOPED_TRACE(bySet ? "saved by a later Set" : "saved by RetryWrites");
    for (const char* suffix : {"", "-wal", ".backup"}) fs::remove(DbPath() + suffix);
    InChild([&](auto check) {
      // A write past the file size limit raises SIGXFSZ, which kills the process by default.
      // Ignored, the write fails with an error that the store can handle.
      signal(SIGXFSZ, SIG_IGN);
      LogCapture childLog;
      check(settings::Settings::Open(DbPath()).empty());
      settings::Settings::SetInt("Money", 1000);
      settings::Settings::SetString("name", "Ana");
      settings::Settings::SetInt("doomed", 1);
      // The limit is the size of the larger file, so neither can grow past it, while space already
      // in use can be written again.
      const auto largest = std::max(fs::file_size(DbPath()), fs::file_size(DbPath() + "-wal"));
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Just the soft limit is changed; it can go back up to the hard limit without special
      // rights.
      const rlim_t unlimited = limit.rlim_cur;
      limit.rlim_cur = static_cast<rlim_t>(largest);
      setrlimit(RLIMIT_FSIZE, &limit);
      // Twenty values of 5000 bytes are 100,000 bytes, enough to run into the limit.
      for (int i = 0; i < 20; ++i) settings::Settings::SetString("filler" + std::to_string(i), std::string(5000, 'f'));
      settings::Settings::SetInt("Money", 1250);
      settings::Settings::DeleteKey("doomed");
      // IsOpen turns false once a write has failed, yet every value must stay readable, those set
      // before the failure included.
      check(!settings::Settings::IsOpen());
      check(settings::Settings::GetInt("Money") == 1250);
      check(settings::Settings::GetString("name") == "Ana");
      check(settings::Settings::GetString("filler19").size() == 5000);
      check(!settings::Settings::HasKey("doomed"));
      // Many writes came after the failed one, but just the first failure is logged.
      check(ErrorCount(childLog) == 1);
      check(childLog.Contains("failed to save to '" + DbPath() + "'"));
      check(settings::Settings::UnsavedReason().find(DbPath()) != std::string::npos);
      check(!settings::Settings::RetryWrites());  // still full

      limit.rlim_cur = unlimited;  // room again
      setrlimit(RLIMIT_FSIZE, &limit);
      if (bySet) {
        // No RetryWrites here: this Set has to bring out the whole backlog along with its own
        // value.
        settings::Settings::SetInt("Level", 7);
      } else {
        check(settings::Settings::RetryWrites());
      }
      check(settings::Settings::IsOpen());
      check(settings::Settings::UnsavedReason().empty());
      check(childLog.Contains("saving to '" + DbPath() + "' again"));
      // Reopening makes sure that the values below come from the file and not from memory.
      settings::Settings::Close();
      check(settings::Settings::Open(DbPath()).empty());
      check(settings::Settings::GetInt("Money") == 1250);
      check(settings::Settings::GetString("filler19").size() == 5000);
      check(!settings::Settings::HasKey("doomed"));
      // Level is stored in the first round alone; in the other it reads as the default 0.
      check(settings::Settings::GetInt("Level") == (bySet ? 7 : 0));
      settings::Settings::Close();
    });
  }
}

// Takes from this process the powers that let root write where the permission bits say no.
bool DropFileAccessOverride() {
  // Version 3 of the call uses two 32-bit words per set, hence the array of two; pid 0 means the
  // caller itself.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // cap / 32 picks the word and cap % 32 the bit: CAP_DAC_OVERRIDE is 1, so word 0, bit 1.
    // Clearing the permitted bit as well means that the power cannot be raised again, so this
    // belongs in a child process.
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// A file that cannot be written still gives the player their stored values, and what is set
// meanwhile reaches the file once it can be written again.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReadAndWrittenLater) {
  struct Case {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
    bool leftByAKill;  // the last session was killed: its values are in the journal only
    bool removedMeanwhile = false;  // someone deletes the file before it can be written
  };
  const Case cases[] = {
      {"read-only folder", true, false, false},
      {"read-only file", false, true, false},
      // (A writable journal alone would take the writes.)
      {"read-only folder and files, journal of a killed session", true, true, true},
      {"read-only folder, then the file is deleted", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so databases, journals and backups of the previous one are
    // cleared first.
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
    InChild([&](auto check) {
      check(settings::Settings::Open(DbPath()).empty());
      settings::Settings::SetInt("Money", 7490);
      settings::Settings::SetInt("Level", 4);
      if (c.leftByAKill) _exit(0);  // no Close: the values stay in the -wal file
      settings::Settings::Close();
    });
    if (c.leftByAKill) {
      // Makes sure that the set-up worked: without a filled journal the case would not test what
      // its name says.
      ASSERT_GT(fs::file_size(DbPath() + "-wal"), 0u);
    }
    // Without the write bit on the folder no file can be created in it or removed from it,
    // SQLite's journal included.
    if (c.folderReadOnly) fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
    for (const char* suffix : {"", "-wal"}) {
      if (c.fileReadOnly && fs::exists(DbPath() + suffix)) {
        fs::permissions(DbPath() + suffix, fs::perms::owner_read, fs::perm_options::replace);
      }
    }

    InChild([&](auto check) {
      // Has to come before Open: root ignores permission bits, and the file would simply open for
      // writing.
      check(DropFileAccessOverride());
      LogCapture childLog;
      // Open gives an error although the values can be read: the error says that changes are not
      // being saved.
      const std::string error = settings::Settings::Open(DbPath());
      check(!error.empty());
      check(childLog.Contains("the stored settings were read"));
      check(settings::Settings::GetInt("Money") == 7490);
      check(settings::Settings::GetInt("Level") == 4);
      settings::Settings::SetInt("Money", 7590);
      check(settings::Settings::GetInt("Money") == 7590);
      check(!settings::Settings::UnsavedReason().empty());
      check(!settings::Settings::RetryWrites());
      // Money is the one key set in this session; Level came from the file and does not count as a
      // change.
      check(settings::Settings::UnsavedChangeCount() == 1);

      // The owner may change the bits without any special power.
      fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
      for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(DbPath() + suffix)) fs::permissions(DbPath() + suffix, fs::perms::owner_write, fs::perm_options::add);
      }
      if (c.removedMeanwhile) fs::remove(DbPath());
      // Where the file was deleted, this has to write it anew with everything known: Level is
      // expected below though this session never set it.
      check(settings::Settings::RetryWrites());
      settings::Settings::Close();
      check(settings::Settings::Open(DbPath()).empty());
      check(settings::Settings::GetInt("Money") == 7590);
      check(settings::Settings::GetInt("Level") == 4);
      settings::Settings::Close();
    });
    // Done here as well in case the child ended early; otherwise the next case, or the fixture,
    // could not empty the folder.
    fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
  }
}

// Each clean start keeps a backup; a damaged file is set aside under a new number each time
// and the backup takes its place, and the player is told.
TEST_F(SettingsTest, ADamagedFileIsRestoredFromTheBackupOfTheLastCleanStart) {
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_EQ(settings::Settings::OpenReport(), "");
  settings::Settings::SetInt("Money", 7490);
  settings::Settings::SetInt("Level", 4);
  settings::Settings::Close();
  // The backup is taken while opening, so it has the values of the previous session and not the
  // 9999 set next.
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");  // this start's backup holds $7,490
  settings::Settings::SetInt("Money", 9999);          // after the backup: lost with the damaged file
  settings::Settings::Close();
  ASSERT_TRUE(fs::exists(DbPath() + ".backup"));

  for (const std::string bad : {".bad", ".bad.2"}) {
    SCOPED_TRACE(bad);
    // The seed is the suffix's length, 4 and then 6, so the two damaged files differ and a mix-up
    // between the copies would show.
    const std::string damaged = Garbage(6000, static_cast<uint32_t>(bad.size()));
    WriteFile(DbPath(), damaged);
    log.Clear();
    EXPECT_EQ(settings::Settings::Open(DbPath()), "");
    EXPECT_TRUE(settings::Settings::IsOpen());
    // The second round gives 7490 again, so restoring the first time must have left a backup that
    // still works.
    EXPECT_EQ(settings::Settings::GetInt("Money"), 7490);
    EXPECT_EQ(settings::Settings::GetInt("Level"), 4);
    EXPECT_TRUE(ReadFile(DbPath() + bad) == damaged) << "each damaged copy is kept";
    EXPECT_TRUE(log.Contains("restored the settings saved at the start of an earlier session from '" + DbPath() +
                             ".backup'"));
    EXPECT_NE(settings::Settings::OpenReport().find("restored from the backup"), std::string::npos);
    settings::Settings::Close();
  }
  EXPECT_EQ(ReadFile(DbPath() + ".bad"), Garbage(6000, 4)) << "the first copy is never overwritten";

  // A backup that is damaged too: a fresh start, said so, the damaged file still kept.
  WriteFile(DbPath() + ".backup", Garbage(4096, 11));
  WriteFile(DbPath(), Garbage(6000, 12));
  log.Clear();
  // Even with both files useless Open succeeds with an empty store; the loss is told through
  // OpenReport and the log.
  EXPECT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  EXPECT_EQ(ReadFile(DbPath() + ".bad.3"), Garbage(6000, 12));
  EXPECT_NE(settings::Settings::OpenReport().find("no usable backup"), std::string::npos);
  EXPECT_TRUE(log.Contains("cannot be used either"));
}

// The second copy of the game reads what the first one stored, through its lock, and never
// writes: not while the first runs, not after it has gone.
TEST_F(SettingsTest, AReadOnlyStoreReadsThroughAnotherProcesssLockAndNeverWrites) {
  // No exit value is given, so the other process leaves 7490 in the file when released.
  OtherProcess first(DbPath(), 7490);
  ASSERT_TRUE(first.Ready());
  // The text passed in is what UnsavedReason returns later, so the caller decides what the player
  // reads.
  EXPECT_EQ(settings::Settings::OpenReadOnly(DbPath(), "another copy of the game is running"), "");
  EXPECT_EQ(settings::Settings::GetInt("Money"), 7490);
  EXPECT_EQ(settings::Settings::UnsavedReason(), "another copy of the game is running");
  // Changes what this process reads, but the 10 stays in memory.
  settings::Settings::SetInt("Money", 10);
  EXPECT_EQ(settings::Settings::GetInt("Money"), 10);
  ASSERT_EQ(first.Release(), 0);
  // The lock is gone by now, so the refusal comes from the read-only mode and not from the other
  // process.
  EXPECT_FALSE(settings::Settings::RetryWrites());
  settings::Settings::Close();
  ASSERT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_EQ(settings::Settings::GetInt("Money"), 7490);
}

// Found by fuzzing: our table, but its rows out of key order (a check of the pages alone
// passes it). Used as it is, a lookup found an old row where a write had stored a new one;
// it is damage, set aside like any other.
TEST_F(SettingsTest, AFileWithRowsOutOfKeyOrderIsSetAsideAndAValueSetReadsBack) {
  const std::string bytes = ReadFile(CANTOSS_FIXTURE_DIR "/settings/rows-out-of-order.db");
  ASSERT_FALSE(bytes.empty());
  WriteFile(DbPath(), bytes);
  // Open has to check the order of the rows itself and then treat the file like any damaged one:
  // an empty result, the file kept as .bad, and a fresh store.
  EXPECT_EQ(settings::Settings::Open(DbPath()), "");
  EXPECT_TRUE(ReadFile(DbPath() + ".bad") == bytes) << "the damaged file must be kept as it was";
  EXPECT_TRUE(log.Contains("is damaged"));
  settings::Settings::SetInt("Money", 1234);
  EXPECT_EQ(settings::Settings::GetInt("Money"), 1234);
  settings::Settings::Close();
}

}  // namespace
}  // namespace cantoss

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has taken its own flags out of argv by now. The result is 0 when no test failed
  // and 1 otherwise, and becomes the program's exit status.
  return RUN_ALL_TESTS();
}
