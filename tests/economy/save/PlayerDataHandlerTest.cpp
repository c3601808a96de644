// The live record and its file: lazy load, save on request, unreadable files kept, crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "SaveTestSupport.h"
#include "economy/save/PlayerData.h"
#include "economy/save/SaveFileIo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace cantoss {
namespace {

using Bytes = std::vector<std::uint8_t>;
using save_test::FileType;
using save_test::MakeSpecialFile;
using save_test::ReadBytes;
using save_test::SaveFixturePath;
using save_test::SpecialFile;
using save_test::TempFolder;
using save_test::WriteBytes;

// Checks that the player's record is loaded from gameData.sv at first use, is written back when
// SaveData is called, and survives damaged files, odd file types and killed processes. The fixture
// points the data path at a temporary folder and calls PlayerData::Reset, after which the next
// Instance() reads the file again as a new run would. Load decodes a saved file into a separate
// record, so the disk can be compared with the live one. The SaveFileIo tests at the end drive the
// file functions directly. A SaveError counts as true when something failed, so ASSERT_FALSE
// around a save means that it worked.
struct SpecialCase {
  const char* name;
  SpecialFile kind;
  const char* said;  // how the error names it
};
// Shared by the record's test and the SaveFileIo test. The last text is looked for inside log
// lines and errors, so it has to match their wording exactly.
constexpr SpecialCase kSpecialFiles[] = {
    {"/dev/null", SpecialFile::DevNull, "it is a character device"},
    {"/dev/full", SpecialFile::DevFull, "it is a character device"},
    {"named pipe", SpecialFile::NamedPipe, "it is a named pipe"},
    {"symbolic link", SpecialFile::SymbolicLink, "it is a symbolic link"},
    {"folder", SpecialFile::Folder, "it is a folder"},
};

// Uses EXPECT because ASSERT needs a function that returns void. A file that fails to decode
// therefore marks the test as failed, but the caller still gets a record back.
PlayerData Load(const std::string& path) {
  PlayerData record;
  const SaveError error = DecodeSaveFile(ReadBytes(path), record);
  EXPECT_FALSE(error) << path << ": " << error.ToString();
  return record;
}

class PlayerDataHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { UseDataFolder(folder.path()); }
  // The live record outlasts a single test, so it is dropped here to keep one test's values out of
  // the next.
  void TearDown() override { PlayerData::Reset(); }

  // Resetting as well as setting the path matters: a record already loaded from the former folder
  // would otherwise stay live, and the new folder's file would not be read.
  void UseDataFolder(const std::string& path) {
    Application::SetPersistentDataPath(path);
    PlayerData::Reset();
  }
  std::string SavePath() const { return folder / "gameData.sv"; }

  TempFolder folder;
};

// Reading the record must not create the file. The folder stays empty until SaveData, and then
// holds exactly one entry.
TEST_F(PlayerDataHandlerTest, StartsOnDefaultsAndWritesNothingUntilSaved) {
  EXPECT_EQ(PlayerData::FilePath(), folder.path() + "/gameData.sv");
  PlayerData& record = PlayerData::Instance();
  EXPECT_TRUE(record.soundSetting);
  EXPECT_EQ(record.cash, 10.0F);
  // Repeated calls hand out the same object, so references to it stay usable between calls.
  EXPECT_EQ(&PlayerData::Instance(), &record);
  EXPECT_TRUE(folder.Entries().empty());

  ASSERT_FALSE(record.SaveData());
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.sv"}) << "no temporary file left behind";
  EXPECT_EQ(Load(SavePath()), PlayerData());
}

TEST_F(PlayerDataHandlerTest, NextRunReadsWhatWasSaved) {
  PlayerData::Instance().soundSetting = false;
  PlayerData::Instance().unlockedSkinItems = {4, 5};
  ASSERT_FALSE(PlayerData::Instance().SaveData());

  PlayerData::Reset();  // as a new process would start
  EXPECT_FALSE(PlayerData::Instance().soundSetting);
  EXPECT_EQ(PlayerData::Instance().unlockedSkinItems, (std::vector<std::int32_t>{4, 5}));
}

// SaveData can be called on any record but writes the live one, so the file holds 5 and not the 9
// of the object it was called on.
TEST_F(PlayerDataHandlerTest, SavesTheLiveRecordWhicheverObjectIsAsked) {
  PlayerData::Instance().score = 5;
  PlayerData other;
  other.score = 9;
  ASSERT_FALSE(other.SaveData());
  EXPECT_EQ(Load(SavePath()).score, 5);
}

TEST_F(PlayerDataHandlerTest, ReadsTheRuntimesFile) {
  // The copy is in place before the first Instance() call, because that call is what loads the
  // file.
  std::filesystem::copy_file(SaveFixturePath("sound-off.sv"), SavePath());
  EXPECT_FALSE(PlayerData::Instance().soundSetting);
  EXPECT_FALSE(PlayerData::HasUnreadableFile());
}

// An unreadable file: defaults for the session, the reason logged, the file untouched until
// the next real save, which keeps it as gameData.sv.bad first.
TEST_F(PlayerDataHandlerTest, KeepsAnUnreadableFileUntilTheNextSave) {
  // The cases start from a good file and damage it in one way each, so the logged reason can be
  // tied to that damage.
  const Bytes defaults = ReadBytes(SaveFixturePath("defaults.sv"));
  Bytes foreign = defaults;
  // This offset lies in the stored class name: changing its last letter gives the 'PlayerDatX'
  // that the reason quotes.
  foreign[0x65] = 'X';
  Bytes oversized = defaults;
  // One byte over the limit, 1048577 in all, is the smallest size that must be refused.
  oversized.resize(kMaxSaveFileBytes + 1, 0x0b);
  const std::pair<const char*, Bytes> cases[] = {
      {"not a save file", {'h', 'e', 'l', 'l', 'o'}},
      {"cut short", Bytes(defaults.begin(), defaults.begin() + 17)},
      {"of class 'PlayerDatX'", foreign},
      {"longer than the 1048576 bytes", oversized},
  };
  for (const auto& [reason, bytes] : cases) {
    SCOPED_TRACE(reason);
    WriteBytes(SavePath(), bytes);
    // Without this, a copy left by the previous case would take the name, and this case's copy
    // would go to another one.
    std::filesystem::remove(SavePath() + ".bad");
    PlayerData::Reset();

    // The capture starts before the first Instance() of the case, since the reason is logged
    // during that load.
    LogCapture log;
    EXPECT_TRUE(PlayerData::Instance().soundSetting);
    EXPECT_EQ(PlayerData::Instance().cash, 10.0F);
    EXPECT_TRUE(log.Contains("Save file unreadable")) << "the reason is logged";
    EXPECT_TRUE(log.Contains(SavePath() + ": "));
    EXPECT_TRUE(log.Contains(reason));
    EXPECT_TRUE(PlayerData::HasUnreadableFile());
    // Loading neither changes nor copies the file; the copy appears with the first save below.
    EXPECT_EQ(ReadBytes(SavePath()), bytes) << "the file stays as it was";
    EXPECT_FALSE(FileExists(SavePath() + ".bad"));

    // Sound differs from the default of true, so the new file cannot be mistaken for one that
    // holds plain defaults.
    PlayerData::Instance().soundSetting = false;
    ASSERT_FALSE(PlayerData::Instance().SaveData());
    EXPECT_EQ(ReadBytes(SavePath() + ".bad"), bytes);
    EXPECT_FALSE(Load(SavePath()).soundSetting);
    // The save replaced the bad file with a whole one, so the flag is cleared and later saves have
    // nothing more to set aside.
    EXPECT_FALSE(PlayerData::HasUnreadableFile());

    PlayerData::Instance().score = 3;  // a later save leaves the kept copy alone
    ASSERT_FALSE(PlayerData::Instance().SaveData());
    EXPECT_EQ(ReadBytes(SavePath() + ".bad"), bytes);
    EXPECT_EQ(Load(SavePath()).score, 3);
  }
}

// Anything but a regular file where the save belongs is read as unreadable, never blocks,
// never has its target copied, and is never replaced.
TEST_F(PlayerDataHandlerTest, NeverReplacesWhatIsNotARegularFile) {
  ::alarm(30);  // a read that waits for a pipe's writer would hang here
  for (const SpecialCase& c : kSpecialFiles) {
    if (c.kind == SpecialFile::DevNull || c.kind == SpecialFile::DevFull) continue;  // below, in SaveFileIo
    SCOPED_TRACE(c.name);
    // A round may leave a folder with the save's name, which is why remove_all is used, and the
    // link round leaves its target beside it. Both must be gone before the next kind is made.
    std::filesystem::remove_all(SavePath());
    std::filesystem::remove(SavePath() + ".target");
    MakeSpecialFile(c.kind, SavePath());
    // The type is noted before the load and compared after the save, to show that neither step put
    // a regular file in its place.
    const unsigned type = FileType(SavePath());
    PlayerData::Reset();
    LogCapture log;
    EXPECT_TRUE(PlayerData::Instance().soundSetting);
    EXPECT_TRUE(log.Contains(c.said)) << "the reason is logged";
    PlayerData::Instance().soundSetting = false;
    // The load falls back to defaults without failing, but the save has to report an error, and
    // both give the same reason.
    const SaveError error = PlayerData::Instance().SaveData();
    ASSERT_TRUE(error);
    EXPECT_NE(error.ToString().find(c.said), std::string::npos) << error.ToString();
    EXPECT_TRUE(log.Contains("Could not save"));
    EXPECT_EQ(FileType(SavePath()), type) << "left as it was";
    EXPECT_FALSE(FileExists(SavePath() + ".bad")) << "no copy of a link's target, nor of anything else";
    if (c.kind == SpecialFile::SymbolicLink) {
      // Writing through the link would have changed this target, so its contents are checked as
      // well as the link's own type.
      EXPECT_EQ(ReadBytes(SavePath() + ".target"), (Bytes{'t', 'a', 'r', 'g', 'e', 't'}));
    }
    EXPECT_FALSE(PlayerData::Instance().soundSetting) << "the live record is kept";
  }
  ::alarm(0);
}

// Every unreadable file is kept under its own number; an earlier copy is never overwritten.
TEST_F(PlayerDataHandlerTest, KeepsEveryUnreadableFileUnderItsOwnNumber) {
  // The first copy has no number and the second has 2, so round 0 gives ".bad" and round 2 gives
  // ".bad.3".
  const std::string names[] = {".bad", ".bad.2", ".bad.3"};
  for (int round = 0; round < 3; ++round) {
    // The bytes differ by round, ten ones and then ten twos and threes, so a copy that overwrote
    // an earlier one would be noticed.
    const Bytes damaged(10, static_cast<std::uint8_t>(round + 1));
    WriteBytes(SavePath(), damaged);
    PlayerData::Reset();
    // Called for the load alone: the unreadable file has to be met before the save can set it
    // aside.
    PlayerData::Instance();
    EXPECT_TRUE(PlayerData::HasUnreadableFile());
    ASSERT_FALSE(PlayerData::Instance().SaveData());
    EXPECT_EQ(ReadBytes(SavePath() + names[round]), damaged) << names[round];
  }
  EXPECT_EQ(ReadBytes(SavePath() + ".bad"), Bytes(10, 1));
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"gameData.sv", "gameData.sv.bad", "gameData.sv.bad.2",
                                                          "gameData.sv.bad.3"}));
}

// What a save killed half-way left beside the file goes at the next start; another running
// writer's file and files that are not ours stay.
TEST_F(PlayerDataHandlerTest, TheNextStartRemovesTemporaryFilesOfAKilledSave) {
  // The child exits at once and is waited for, which yields a process id that was real a moment
  // ago but has no process behind it.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);  // a process id nobody runs under now
  const std::string dead = std::to_string(gone);
  // The parent of the test process stands in for another running writer.
  const std::string alive = std::to_string(::getppid());
  const std::string stale[] = {"gameData.sv.tmp." + dead + ".1", "gameData.sv.bad.tmp." + dead + ".4"};
  // Three reasons to leave a file alone: its writer is still running, it belongs to another base
  // name, or its ending holds no process id.
  const std::string kept[] = {"gameData.sv.tmp." + alive + ".1", "other.sv.tmp." + dead + ".1",
                              "gameData.sv.tmp.notes"};
  for (const auto& name : stale) WriteBytes(folder / name, {1});
  for (const auto& name : kept) WriteBytes(folder / name, {2});
  LogCapture log;
  // The cleaning happens as part of loading the record, so no save is needed to trigger it.
  PlayerData::Instance();
  for (const auto& name : stale) EXPECT_FALSE(FileExists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(FileExists(folder / name)) << name;
  EXPECT_TRUE(log.Contains("left by a save that was stopped half-way"));
}

TEST_F(PlayerDataHandlerTest, CreatesAMissingDataFolder) {
  // Neither "a" nor "b" exists yet, so the save has to create both levels.
  UseDataFolder(folder / "a/b");
  ASSERT_FALSE(PlayerData::Instance().SaveData());
  EXPECT_TRUE(FileExists(folder / "a/b/gameData.sv"));
}

TEST_F(PlayerDataHandlerTest, ReportsASaveThatCannotBeWritten) {
  WriteBytes(folder / "file", {1});
  UseDataFolder(folder / "file/sub");  // below a regular file: no folder can be made there
  LogCapture log;
  PlayerData::Instance().score = 4;
  const SaveError error = PlayerData::Instance().SaveData();
  ASSERT_TRUE(error);
  // The error has to mention the path that stands in the way, so that the user can find the cause.
  EXPECT_NE(error.ToString().find(folder / "file"), std::string::npos) << error.ToString();
  EXPECT_TRUE(log.Contains("Could not save"));
  EXPECT_FALSE(log.Contains("unreadable")) << "no file can be there: nothing to keep";
  // A failed save keeps the changed values in memory, where a later save could still write them.
  EXPECT_EQ(PlayerData::Instance().score, 4);
}

TEST_F(PlayerDataHandlerTest, ClearDeletesTheFileAndStartsOver) {
  PlayerData::Instance().soundSetting = false;
  ASSERT_FALSE(PlayerData::Instance().SaveData());
  // Clear affects both sides: the file is gone, and the live record is back at its defaults
  // without a call to Reset.
  PlayerData::Clear();
  EXPECT_FALSE(FileExists(SavePath()));
  EXPECT_TRUE(PlayerData::Instance().soundSetting);
  PlayerData::Clear();  // nothing to delete is no error
}

TEST_F(PlayerDataHandlerTest, ClearStartsOverEvenWhenTheFileCannotBeDeleted) {
  // A folder with something in it cannot be removed as a file, which forces the deletion to fail.
  std::filesystem::create_directories(SavePath() + "/inside");
  PlayerData::Instance().score = 8;
  LogCapture log;
  PlayerData::Clear();
  EXPECT_TRUE(log.Contains("Could not delete the save file"));
  EXPECT_EQ(PlayerData::Instance().score, 0);
}

// A process killed at any moment of a save leaves the last whole save or the new one.
TEST_F(PlayerDataHandlerTest, AKillDuringASaveNeverLeavesABrokenFile) {
  // A whole file has to exist before the first kill, because that kill may land before the child
  // has finished any save.
  ASSERT_FALSE(PlayerData::Instance().SaveData());
  // The fixed seed repeats the same delays from run to run, although where a kill lands within a
  // save still depends on scheduling.
  std::mt19937 random(7);
  int newer = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 1; i < 1000000; ++i) {
        PlayerData& record = PlayerData::Instance();
        record.score = i;
        // The fields are tied together so that a mix of two saves would show. A score of 83 comes
        // with 83 % 40 = 3 items, all of them 83, and a score of 80 comes with an empty list.
        record.unlockedSkinItems.assign(static_cast<std::size_t>(i % 40), i);
        record.soundSetting = i % 2 == 0;
        // A child that fails to save exits with 2. It then has not died of a signal, so the
        // parent's check below fails.
        if (record.SaveData()) ::_exit(2);
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(1000, 20000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

    const PlayerData saved = Load(SavePath());
    // The first save passes too: its score of 0 calls for 0 items.
    EXPECT_EQ(saved.unlockedSkinItems.size(), static_cast<std::size_t>(saved.score % 40));
    for (const std::int32_t item : saved.unlockedSkinItems) EXPECT_EQ(item, saved.score);
    // The file carries over between rounds, so a score above 0 means that this child or an earlier
    // one completed a save. Without such a save the checks above would prove nothing.
    if (saved.score > 0) ++newer;
  }
  EXPECT_GT(newer, 0) << "the children saved";
}

TEST(SaveFileIo, ReadsBoundedAndSaysWhy) {
  TempFolder folder;
  // A missing file is not an error: exists is false and the error is empty, which lets a caller
  // tell a first start from a failed read.
  FileBytes missing = ReadFileBounded(folder / "none", 16);
  EXPECT_FALSE(missing.exists);
  EXPECT_FALSE(missing.error);

  WriteBytes(folder / "big", Bytes(17, 1));
  FileBytes big = ReadFileBounded(folder / "big", 16);
  EXPECT_TRUE(big.exists);
  EXPECT_NE(big.error.ToString().find("longer than the 16 bytes"), std::string::npos) << big.error.ToString();

  // The limit is inclusive: 17 bytes pass with a limit of 17 and fail with 16.
  FileBytes exact = ReadFileBounded(folder / "big", 17);
  EXPECT_FALSE(exact.error);
  EXPECT_EQ(exact.bytes, Bytes(17, 1));

  FileBytes dir = ReadFileBounded(folder.path(), 16);
  EXPECT_TRUE(dir.exists);
  EXPECT_TRUE(dir.error);
}

TEST(SaveFileIo, WritesOnlyOverARegularFile) {
  for (const SpecialCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = MakeSpecialFile(c.kind, folder / "target");
    // Uses the path that MakeSpecialFile returned, and compares the type before and after the
    // refused write.
    const unsigned type = FileType(path);
    const SaveError error = WriteFileAtomically(path, Bytes{1, 2, 3});
    ASSERT_TRUE(error) << "writing over it must fail";
    EXPECT_NE(error.ToString().find(path + ": not a regular file (" + c.said + ")"), std::string::npos) << error.ToString();
    EXPECT_EQ(FileType(path), type);
    // The refusal must not leave a half-made temporary file in the folder either.
    for (const std::string& name : folder.Entries()) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
  }
}

TEST(SaveFileIo, AFailedReplaceLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  // The inner folder makes the target impossible to replace and also serves as proof that its
  // contents were left alone.
  std::filesystem::create_directories(folder / "target/inside");
  EXPECT_TRUE(WriteFileAtomically(folder / "target", Bytes{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "target/inside"));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target"});
  // Missing parent folders are an error at this level; creating them is something the record's own
  // save does.
  EXPECT_TRUE(WriteFileAtomically(folder / "no/such/folder/file", Bytes{1}));
}

TEST(SaveFileIo, CopiesFilesOfAnySize) {
  TempFolder folder;
  // At 3145733 bytes this is well over the size at which loading a save gives up, so copying
  // cannot share that limit. The extra 5 bytes leave an uneven tail.
  Bytes big(3 * 1024 * 1024 + 5);
  // Since 31 is odd, the low byte runs through all 256 values before it repeats, so lost or
  // shifted parts would show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
  WriteBytes(folder / "from", big);
  ASSERT_FALSE(CopyFileAtomically(folder / "from", folder / "to"));
  EXPECT_EQ(ReadBytes(folder / "to"), big);
  EXPECT_TRUE(CopyFileAtomically(folder / "none", folder / "to2"));
  EXPECT_FALSE(FileExists(folder / "to2"));
}

}  // namespace
}  // namespace cantoss
