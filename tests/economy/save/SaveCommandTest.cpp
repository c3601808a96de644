// cantoss-tool save, run as a child process the way designers and support staff run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "SaveTestSupport.h"

namespace cantoss {
namespace {

using Bytes = std::vector<std::uint8_t>;
using save_test::kFixtureLibrary;
using save_test::kSaveFixtures;
using save_test::ReadBytes;
using save_test::ReadLine;
using save_test::SaveFixturePath;
using save_test::TempFolder;
using save_test::WriteBytes;

// Runs the save commands of cantoss-tool in a child process and judges them by exit code, output
// and the files they leave. RunTool starts the tool with the given arguments, waits for it and
// returns an Outcome with both streams. The tests expect 0 for success, 1 for a file or JSON that
// is refused, and 2 for wrong usage. Fixture pairs of .sv and .json files supply the expected
// results, and writes go to temporary folders, so the fixtures stay unchanged.
struct Outcome {
  int exitCode = -1;  // -1 when it died of a signal
  std::string out;
  std::string err;
};

// The environment variable wins, and an empty value counts as unset. Otherwise the path is worked
// out from the running binary: for /build/tests/x it gives /build/src/app/cantoss-tool.
std::string ToolPath() {
  if (const char* dir = std::getenv("CANTOSS_BIN_DIR"); dir != nullptr && *dir != '\0') {
    return std::string(dir) + "/cantoss-tool";
  }
  // Run by hand: the tool sits beside this binary's build tree.
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src/app/cantoss-tool").string();
}

std::string Text(const std::string& path) {
  const Bytes bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// The streams go to files instead of pipes, so a long output cannot fill a pipe and block the
// child while this process waits for it. No shell is involved, and JSON with quotes and braces
// reaches the tool as it is.
Outcome RunTool(const std::vector<std::string>& args) {
  // The folder goes away when the function returns, so both files are read into the outcome before
  // that.
  const TempFolder capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";
  // argv points into this string and into args, so both must stay alive and unchanged until execv.
  const std::string tool = ToolPath();
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // execv finds the end of the list by this null pointer.
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and buffered output inherited from the test process. 127 marks
    // a tool that could not be started and is checked below.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot run " << tool;
    return outcome;
  }
  // A child ended by a signal does not count as exited, so the code stays at -1.
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  EXPECT_NE(outcome.exitCode, 127) << "cannot run " << tool;
  outcome.out = Text(outPath);
  outcome.err = Text(errPath);
  return outcome;
}

std::string Fixture(const std::string& name, const char* ext = ".sv") { return SaveFixturePath(name + ext); }

TEST(SaveCommand, DumpsEveryFixtureToItsJson) {
  for (const std::string& name : kSaveFixtures) {
    const Outcome dump = RunTool({"save", "dump", Fixture(name)});
    EXPECT_EQ(dump.exitCode, 0) << name << ": " << dump.err;
    // The dump is one line of JSON, so the newline is added to the expected text.
    EXPECT_EQ(dump.out, ReadLine(Fixture(name, ".json")) + "\n") << name;
    EXPECT_EQ(dump.err, "");
  }
}

// The file is written without the fixtures' library name, so the JSON texts are compared here and
// the bytes are left to the next test.
TEST(SaveCommand, DumpThenWriteThenDumpIsTheIdentity) {
  const TempFolder folder;
  for (const std::string& name : kSaveFixtures) {
    const Outcome first = RunTool({"save", "dump", Fixture(name)});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const Outcome write = RunTool({"save", "write", folder / name, "--json", first.out});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(RunTool({"save", "dump", folder / name}).out, first.out) << name;
  }
}

// With the fixtures' library name given, the tool's output must match them byte for byte and not
// merely decode to the same values.
TEST(SaveCommand, WritesTheRuntimesBytesWithItsLibraryName) {
  const TempFolder folder;
  for (const std::string name : {"defaults", "sound-off", "skins-3"}) {
    const Outcome write =
        RunTool({"save", "write", folder / name, "--json", ReadLine(Fixture(name, ".json")), "--library", kFixtureLibrary});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(ReadBytes(folder / name), ReadBytes(Fixture(name))) << name;
  }
  // Fields not given keep their defaults.
  ASSERT_EQ(RunTool({"save", "write", folder / "partial", "--library", kFixtureLibrary, "--json", R"({"soundSetting":false})"})
                .exitCode,
            0);
  // Turning sound off on top of the defaults must give exactly the sound-off fixture.
  EXPECT_EQ(ReadBytes(folder / "partial"), ReadBytes(Fixture("sound-off")));
}

TEST(SaveCommand, ABadWriteLeavesTheFileUntouched) {
  const TempFolder folder;
  const std::string target = folder / "gameData.sv";
  WriteBytes(target, ReadBytes(Fixture("skins-3")));
  // Covers text that is cut off, a string for a number, a list for cash, an unknown field and a
  // list at the top level. The target is compared after each, so a write that emptied the file
  // before parsing would fail.
  for (const std::string json : {R"({"score":)", R"({"score":"7"})", R"({"cash":[1]})", R"({"nope":1})", "[]"}) {
    const Outcome write = RunTool({"save", "write", target, "--json", json});
    EXPECT_EQ(write.exitCode, 1) << json;
    // rfind with position 0 can match at the start alone, so this checks that the message begins
    // with the command's name.
    EXPECT_EQ(write.err.rfind("cantoss-tool save write: ", 0), 0U) << write.err;
    EXPECT_EQ(ReadBytes(target), ReadBytes(Fixture("skins-3"))) << json;
  }
  // A refused write leaves neither a temporary file nor a backup copy.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.sv"});
}

// Support staff point it at the wrong path: a device, a link, a pipe is never replaced.
TEST(SaveCommand, WriteRefusesAnythingButARegularFile) {
  using save_test::SpecialFile;
  const std::pair<SpecialFile, const char*> cases[] = {
      {SpecialFile::DevNull, "character device"},
      {SpecialFile::DevFull, "character device"},
      {SpecialFile::SymbolicLink, "symbolic link"},
      {SpecialFile::NamedPipe, "named pipe"},
  };
  for (const auto& [kind, said] : cases) {
    const TempFolder folder;
    const std::string path = save_test::MakeSpecialFile(kind, folder / "target");
    const unsigned type = save_test::FileType(path);
    // An empty object is valid JSON, so the kind of target is the one thing left to cause the
    // refusal.
    const Outcome write = RunTool({"save", "write", path, "--json", "{}"});
    EXPECT_EQ(write.exitCode, 1) << said;
    EXPECT_NE(write.err.find(path + ": not a regular file (it is a " + said + ")"), std::string::npos) << write.err;
    EXPECT_EQ(save_test::FileType(path), type) << said;
  }
}

TEST(SaveCommand, DumpRejectsBadFilesWithTheReason) {
  const TempFolder folder;
  const Bytes file = ReadBytes(Fixture("defaults"));
  EXPECT_EQ(RunTool({"save", "dump", folder / "missing"}).exitCode, 1);
  // The lengths run from an empty file up to one cut off late. For each of them the error has to
  // say at which byte reading stopped, and nothing may be printed as a record.
  for (const std::size_t length : {0, 1, 17, 100, 300, 538}) {
    WriteBytes(folder / "cut", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
    const Outcome dump = RunTool({"save", "dump", folder / "cut"});
    EXPECT_EQ(dump.exitCode, 1) << length;
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(dump.err.rfind("cantoss-tool save dump: " + folder / "cut" + ": byte ", 0), 0U) << dump.err;
  }
}

// A flipped byte gives a clean error or a record that dumps cleanly; never a signal.
TEST(SaveCommand, DumpSurvivesCorruption) {
  const TempFolder folder;
  const Bytes file = ReadBytes(Fixture("skins-3"));
  // Steps of 13 bytes spread the damage over the file without running the tool once for each byte.
  for (std::size_t at = 0; at < file.size(); at += 13) {
    Bytes corrupt = file;
    // Flipping all eight bits always changes the byte, so no round tests an undamaged file.
    corrupt[at] ^= 0xff;
    WriteBytes(folder / "corrupt", corrupt);
    const Outcome dump = RunTool({"save", "dump", folder / "corrupt"});
    // A crash would show as -1 here. Code 0 is allowed too, because a changed byte may sit inside
    // a plain value and still give a readable record.
    ASSERT_TRUE(dump.exitCode == 0 || dump.exitCode == 1) << "byte " << at << ": " << dump.exitCode;
    if (dump.exitCode == 0) {
      EXPECT_EQ(dump.out.rfind("{\"score\":", 0), 0U) << dump.out;
    } else {
      EXPECT_NE(dump.err.find(": byte "), std::string::npos) << dump.err;
    }
  }
}

TEST(SaveCommand, ExplainsItselfAndRefusesBadUsage) {
  // Help that was asked for goes to standard output with code 0, while the usage errors further
  // down go to standard error with code 2.
  const std::pair<std::vector<std::string>, const char*> help[] = {
      {{"save", "--help"}, "usage: cantoss-tool save dump FILE"},
      {{"save", "dump", "--help"}, "Prints the record in FILE"},
      {{"save", "write", "--help"}, "fields not given keep their defaults"},
  };
  for (const auto& [args, text] : help) {
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.exitCode, 0) << args.back();
    EXPECT_NE(outcome.out.find(text), std::string::npos) << outcome.out;
  }
  // Covers a missing or unknown command, a missing file, one file too many, a write without JSON,
  // an option without its value and an unknown option after an otherwise complete command.
  const std::vector<std::string> usage[] = {
      {"save"}, {"save", "load"}, {"save", "dump"}, {"save", "dump", "a", "b"}, {"save", "write", "f"},
      {"save", "write", "--json", "{}"}, {"save", "write", "f", "--json"}, {"save", "write", "f", "--json", "{}", "--x"},
  };
  for (const auto& args : usage) {
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.exitCode, 2) << args.back();
    EXPECT_NE(outcome.err.find("usage: cantoss-tool save"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace cantoss
