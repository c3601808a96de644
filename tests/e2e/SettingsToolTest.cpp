// cantoss-tool settings on a data folder: listing, reading and repairing entries, what it
// refuses, and that reading never changes the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

// Wraps the arguments: {"get", "Money"} runs as settings get Money --data-dir <folder>. The vector
// is taken by value because it is extended here.
ProcessResult Tool(const TempDir& data, std::vector<std::string> args) {
  args.insert(args.begin(), "settings");
  args.push_back("--data-dir");
  args.push_back(data.path());
  return RunProgram("cantoss-tool", args, 60);
}

// Reads the whole file unconverted, so that two states can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The steps share one folder and run in order, so each builds on what the earlier ones stored. The
// listing at the end then shows both that accepted values were kept and that refused ones left the
// old value alone.
TEST(SettingsToolTest, SetKeepsEachKeysKindListShowsEveryEntryByKeyAndGetReadsOne) {
  TempDir data;
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* err;  // a part of standard error, "" for none at all
  } steps[] = {
      {{"set", "Money", "500"}, 0, ""},
      {{"set", "NoAds", "1"}, 0, ""},
      {{"set", "Ratio", "0.25"}, 0, ""},
      {{"set", "Name", "tab\there\nand a line"}, 0, ""},
      {{"set", "Money", "lots"}, 1, "is not a 32-bit whole number"},
      {{"set", "Money", "2147483648"}, 1, "is not a 32-bit whole number"},
      {{"set", "Ratio", "nan"}, 1, "is not a finite real number"},
      {{"set", "UserLanguage", "10", "--string"}, 0, ""},
      {{"set", "UserLanguage", "10", "--int"}, 0, ""},
      {{"set", "NoAds", "0"}, 0, ""},
      {{"set", "Money"}, 2, "usage"},
      {{"set", "Money", "1", "--int", "--float"}, 2, "at most one"},
      {{"get"}, 2, "usage"},
      {{"frobnicate"}, 2, "unknown subcommand"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.args[0] + (s.args.size() > 1 ? " " + s.args[1] : ""));
    const auto r = Tool(data, s.args);
    EXPECT_EQ(r.exitCode, s.exitCode) << r.err;
    // A search for an empty string would match anything, so "no error output" needs an exact
    // comparison.
    if (s.err[0] == '\0') EXPECT_EQ(r.err, "");
    else EXPECT_NE(r.err.find(s.err), std::string::npos) << r.err;
  }
  const auto list = Tool(data, {"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // Money is still 500 after two refused values, and NoAds shows its later 0. The tab and line
  // break inside Name come out as backslash escapes, which keeps one entry to a line.
  EXPECT_EQ(list.out, "Money\t500\nName\ttab\\there\\nand a line\nNoAds\t0\nRatio\t0.25\nUserLanguage\t10\n");
  const auto get = Tool(data, {"get", "UserLanguage"});
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "10\n");
  const auto missing = Tool(data, {"get", "Nope"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("no key 'Nope'"), std::string::npos) << missing.err;
}

TEST(SettingsToolTest, ReadingChangesNothingAndADamagedFileIsReportedNotTouched) {
  TempDir data;
  ASSERT_EQ(Tool(data, {"set", "Money", "7"}).exitCode, 0);
  const std::string sound = Bytes(data.File("settings.db"));
  EXPECT_EQ(Tool(data, {"list"}).exitCode, 0);
  EXPECT_EQ(Tool(data, {"get", "Money"}).exitCode, 0);
  EXPECT_EQ(Bytes(data.File("settings.db")), sound);

  // Without the backup, the junk written next is the only settings content the test leaves in the
  // folder.
  std::filesystem::remove(data.File("settings.db.backup"));
  const std::string junk = "this is not a settings database, just bytes that are long enough to read";
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the tool starts.
  std::ofstream(data.File("settings.db"), std::ios::binary | std::ios::trunc) << junk;
  const auto r = Tool(data, {"list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("settings.db"), std::string::npos) << r.err;
  EXPECT_EQ(Bytes(data.File("settings.db")), junk);

  TempDir empty;
  std::filesystem::remove_all(empty.path());
  EXPECT_EQ(Tool(empty, {"list"}).exitCode, 1);
}

TEST(SettingsToolTest, SetIsRefusedWhileTheGameHoldsTheFolder) {
  TempDir data;
  ASSERT_EQ(Tool(data, {"set", "Money", "7"}).exitCode, 0);
  // The test plays the running game by taking the lock itself. flock belongs to this open file, so
  // another process that opens the same path conflicts with it until the descriptor is closed.
  const int fd = ::open(data.File("cantoss.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto r = Tool(data, {"set", "Money", "9999"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the game is running"), std::string::npos) << r.err;
  // The 7 also proves that the refused set wrote nothing.
  EXPECT_EQ(Tool(data, {"get", "Money"}).out, "7\n") << "reading is still allowed";
  ::close(fd);
  // Closing the descriptor released the lock, so the same command now succeeds.
  EXPECT_EQ(Tool(data, {"set", "Money", "9999"}).exitCode, 0);
  EXPECT_EQ(Tool(data, {"get", "Money"}).out, "9999\n");
}

TEST(SettingsToolTest, HelpIsPrintedAndSucceeds) {
  const auto r = RunProgram("cantoss-tool", {"settings", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("usage: cantoss-tool settings list"), std::string::npos);
}

}  // namespace
}  // namespace cantoss::testing
