// The data folder as the built program treats it: never the player's own for a headless
// autoplay, one copy of the game at a time, readable when it cannot be written, and a log
// without debug lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/capability.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets an environment variable for the programs this test starts, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// One match of the bot in `data`; the report's level and balance after it.
struct Played {
  ProcessResult process;
  int level = -1;
  int balance = -1;
  std::string outcome;
};

Played PlayOneMatch(const std::string& data, uint32_t seed) {
  Played played;
  const std::string report = data + "/../report-" + std::to_string(seed) + ".json";
  played.process = RunProgram("cantoss", {"--headless", "--autoplay", "--matches", "1", "--seed", std::to_string(seed),
                                          "--report", report, "--data-dir", data});
  const auto json = nlohmann::json::parse(ReadFile(report), nullptr, false);
  if (json.is_object() && !json["matches"].empty()) {
    played.level = json["matches"][0].value("level", -1);
    played.balance = json["matches"][0].value("balance", -1);
    played.outcome = json["matches"][0].value("outcome", "");
  }
  return played;
}

// The first seed from 1 up whose match the bot wins: a win is what moves the stored level on,
// and which seed wins follows the game's tuning.
Played WinOneMatch(const std::string& data, uint32_t& seed) {
  Played played;
  for (seed = 1; seed <= 20; ++seed) {
    played = PlayOneMatch(data, seed);
    if (played.process.exitCode != 0 || played.outcome == "won") break;
  }
  return played;
}

// A data folder in which the bot has won its first match, at level 0.
class DataFolderWithAWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first = WinOneMatch(data, seed);
    ASSERT_EQ(first.process.exitCode, 0) << first.process.err;
    ASSERT_EQ(first.outcome, "won");
    ASSERT_EQ(first.level, 0);
  }
  TempDir root;
  const std::string data = root.File("data");
  uint32_t seed = 0;
  Played first;
};

// Bot and monkey runs spend money and levels as a player would: without --data-dir they play
// in a temporary folder of their own.
TEST(DataFolderTest, BotAndMonkeyRunsWithoutADataFolderNeverTouchThePlayersOwn) {
  struct Case {
    std::vector<std::string> args;
    const char* run;
  };
  const Case cases[] = {
      {{"--headless", "--autoplay", "--matches", "1", "--seed", "2"}, "autoplay"},
      {{"--headless", "--monkey", "30", "--seed", "2"}, "monkey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    TempDir home;
    ScopedEnv xdg("XDG_DATA_HOME", home.File("share"));
    ScopedEnv tmp("TMPDIR", home.path());
    const auto r = RunProgram("cantoss", c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string said = "playing in the temporary data folder ";
    const auto at = r.out.find(said);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string folder = r.out.substr(at + said.size(), r.out.find(',', at) - at - said.size());
    EXPECT_EQ(folder.rfind(home.path() + "/cantoss-" + c.run + "-", 0), 0u) << folder;
    EXPECT_FALSE(fs::exists(folder)) << "removed at exit";
    EXPECT_FALSE(fs::exists(home.File("share"))) << "the player's data folder was touched";
  }
}

// The bot's progress persists in a named folder, and a debug line (a haptic request per
// collision) never reaches its log unless asked for.
TEST_F(DataFolderWithAWinTest, ProgressPersistsAndTheLogHoldsNoDebugLinesUnlessAsked) {
  const Played second = PlayOneMatch(data, seed);
  EXPECT_GT(second.level, 0) << "the first match's win is stored";
  const std::string log = ReadFile(data + "/cantoss.log");
  EXPECT_EQ(log.find("[debug]"), std::string::npos) << log.substr(0, 2000);

  const auto verbose = RunProgram("cantoss", {"--headless", "--autoplay", "--matches", "1", "--seed", "1", "--verbose",
                                              "--data-dir", root.File("verbose")});
  EXPECT_NE(ReadFile(root.File("verbose/cantoss.log")).find("[debug] Haptic"), std::string::npos);
}

// execv's view of path and args; the strings must outlive it.
std::vector<char*> Argv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Starts the program in the background; the caller stops it.
pid_t Start(const std::vector<std::string>& args) {
  const std::string path = ProgramPath("cantoss");
  std::vector<char*> argv = Argv(path, args);
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

TEST(DataFolderTest, ASecondCopyOnTheSameFolderIsRefusedHeadless) {
  TempDir data;
  const pid_t first = Start({"--headless", "--frames", "100000000", "--data-dir", data.path()});
  ASSERT_GT(first, 0);
  const std::string pid = std::to_string(first) + "\n";
  for (int i = 0; i < 3000 && ReadFile(data.File("cantoss.lock")) != pid; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(ReadFile(data.File("cantoss.lock")), pid) << "the first copy did not take the folder";

  const auto second = RunProgram("cantoss", {"--headless", "--frames", "5", "--data-dir", data.path()});
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.exitCode, 3);
  EXPECT_NE(second.err.find("the data folder " + data.path() + " is in use by another copy of the game (process " +
                            std::to_string(first) + ")"),
            std::string::npos)
      << second.err;

  const auto after = RunProgram("cantoss", {"--headless", "--frames", "5", "--data-dir", data.path()});
  EXPECT_EQ(after.exitCode, 0) << "a killed copy's lock goes with it: " << after.err;
}

// Runs the program without the powers that let root write where the permission bits say no,
// so that a read-only folder is read-only to it too.
ProcessResult RunWithoutFileAccessOverride(const std::vector<std::string>& args, const std::string& errFile) {
  ProcessResult result;
  const std::string path = ProgramPath("cantoss");
  std::vector<char*> argv = Argv(path, args);
  const pid_t pid = fork();
  if (pid == 0) {
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    const int devnull = open("/dev/null", O_RDWR);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(err, 2);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.err = ReadFile(errFile);
  return result;
}

TEST_F(DataFolderWithAWinTest, AReadOnlyDataFolderStillGivesThePlayerTheirProgress) {
  fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  const std::string report = root.File("report.json");
  const auto readOnly =
      RunWithoutFileAccessOverride({"--headless", "--autoplay", "--matches", "1", "--seed", std::to_string(seed), "--report", report,
                                    "--data-dir", data},
                                   root.File("err"));
  fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readOnly.exitCode, 0) << readOnly.err;
  EXPECT_NE(readOnly.err.find("the stored settings were read"), std::string::npos) << readOnly.err;
  const auto json = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(json.is_object()) << readOnly.err;
  EXPECT_EQ(json["matches"][0].value("level", -1), first.level + 1) << "started from the stored level, not 0";
}

}  // namespace
}  // namespace cantoss::testing
