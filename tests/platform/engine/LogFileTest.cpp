// The log file in the data folder: capped and rotated, and without debug lines unless asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so line endings arrive as written and the exact comparisons
// below hold. A file that cannot be opened gives an empty string rather than an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the log settings are put back while the
  // folder still exists. Without the threshold reset, the debug test's setting would carry over to
  // later tests in the process.
  void TearDown() override {
    SetLogFile("");
    SetLogThreshold(LogLevel::Info);
  }
  testing::TempDir folder;
  // Built from folder, so it must stay declared after it.
  std::string path = folder.File("cantoss.log");
};

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyTheNewestOldFilesAreKept) {
  ASSERT_TRUE(SetLogFile(path, {.maxBytes = 1000, .keptOldFiles = 2}));
  // A line with a three-digit index takes 50 bytes with its prefix and newline, so about twenty
  // fill a file. The 200 lines come to nearly ten files' worth, far more than the three that may
  // remain.
  for (int i = 0; i < 200; ++i) Debug::Log("line " + std::to_string(i) + " of a long session of play, padded");
  SetLogFile("");

  for (const std::string& name : {path, path + ".1", path + ".2"}) {
    ASSERT_TRUE(fs::exists(name)) << name;
    EXPECT_LE(fs::file_size(name), 1000u) << name;
    EXPECT_GT(fs::file_size(name), 0u) << name;
  }
  EXPECT_FALSE(fs::exists(path + ".3"));
  const std::string newest = ReadText(path);
  EXPECT_NE(newest.find("[info] line 199 of"), std::string::npos) << newest;
  // Nothing is lost between the files: the older file ends where the newer one starts.
  const std::string older = ReadText(path + ".1");
  const auto first = newest.substr(0, newest.find(" of"));
  const int firstIndex = std::stoi(first.substr(first.rfind(' ') + 1));
  EXPECT_NE(older.find("line " + std::to_string(firstIndex - 1) + " of"), std::string::npos);
}

TEST_F(LogFileTest, AFileLeftFullByAnEarlierSessionIsRotatedAtOpen) {
  // The temporary stream closes at the end of this statement, so all 5001 bytes are on disk before
  // the log opens the file.
  std::ofstream(path) << std::string(5000, 'x') << "\n";
  ASSERT_TRUE(SetLogFile(path, {.maxBytes = 1000, .keptOldFiles = 1}));
  Debug::LogWarning("new session");
  SetLogFile("");
  EXPECT_EQ(ReadText(path), "[warning] new session\n");
  // The old file is moved whole, not trimmed to maxBytes: 5000 characters and the newline.
  EXPECT_EQ(fs::file_size(path + ".1"), 5001u);
}

TEST_F(LogFileTest, DebugLinesReachTheFileOnlyWhenAskedFor) {
  ASSERT_TRUE(SetLogFile(path));
  Debug::LogVerbose("Haptic LightImpact");
  Debug::Log("match started");
  // The threshold changes while the file is open, and applies from the next line on.
  SetLogThreshold(LogLevel::Debug);  // --verbose
  Debug::LogVerbose("Haptic Vibrate");
  SetLogFile("");
  EXPECT_EQ(ReadText(path), "[info] match started\n[debug] Haptic Vibrate\n");
}

}  // namespace
}  // namespace cantoss
