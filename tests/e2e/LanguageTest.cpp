// The language a player gets, from the desktop's locale on the first start and from the
// stored setting afterwards; and cantoss-tool localization as a designer runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

// Sets the locale in the test's own environment, which the started program inherits. LC_ALL and
// LC_MESSAGES have to go because either one, if set, takes precedence over LANG. Nothing is put
// back, so the last `lang` stays in force until the next call.
ProcessResult StartUnder(const char* lang, const std::string& dataDir) {
  ::setenv("LANG", lang, 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  return RunProgram("cantoss", {"--headless", "--scene", "match", "--frames", "2", "--verbose", "--data-dir", dataDir});
}

// A file that cannot be opened reads as an empty string, so a missing asset shows up as a failed
// comparison.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's log line says which language it plays in.
int32_t LanguagePlayed(const ProcessResult& r) {
  const std::string all = r.out + r.err;
  const size_t at = all.find("playing in language ");
  if (at == std::string::npos) return -1;
  // 20 is the length of "playing in language " with its trailing space, so the parse starts at the
  // number: "playing in language 10" gives 10.
  return std::atoi(all.c_str() + at + 20);
}

TEST(Language, TheFirstStartTakesTheDesktopsLanguageAndLaterStartsKeepTheStoredOne) {
  // Each folder keeps its own stored language, so the second start in each one tests the stored
  // setting against a changed LANG.
  TempDir mexican, german;
  const ProcessResult first = StartUnder("es_MX.UTF-8", mexican.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(LanguagePlayed(first), 10) << first.err;
  EXPECT_EQ(LanguagePlayed(StartUnder("de_DE.UTF-8", german.path())), 9) << "an unlisted language: the first listed";
  EXPECT_EQ(LanguagePlayed(StartUnder("en_US.UTF-8", mexican.path())), 10) << "the stored language stays";
  EXPECT_EQ(LanguagePlayed(StartUnder("C", german.path())), 9);
}

TEST(LocalizationTool, ExportImportRoundTripsAndARefusedImportLeavesTheAssetAsItWas) {
  TempDir dir;
  const std::string asset = dir.File("localization.json");
  // The imports below write to this copy, never to the shipped asset.
  std::filesystem::copy_file(AssetsPath() + "/data/localization.json", asset);
  const std::string shipped = Read(asset);

  const ProcessResult languages = RunProgram("cantoss-tool", {"localization", "languages", "--asset", asset});
  EXPECT_EQ(languages.exitCode, 0);
  EXPECT_EQ(languages.out, "9\tEnglish\n10\tEspañol\n");

  for (const char* form : {"--csv", "--json"}) {
    const ProcessResult exported = RunProgram("cantoss-tool", {"localization", "export", form, "--asset", asset});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string file = dir.File(std::string("table") + form);
    // The CSV gets a UTF-8 byte order mark in front, as spreadsheet programs often save it, and
    // the import has to cope with it. The temporary stream closes at the end of the statement, so
    // the file is complete before the import reads it.
    std::ofstream(file, std::ios::binary) << (std::string(form) == "--csv" ? "\xEF\xBB\xBF" : "") << exported.out;
    const ProcessResult imported = RunProgram("cantoss-tool", {"localization", "import", file, "--asset", asset});
    EXPECT_EQ(imported.exitCode, 0) << form << ": " << imported.err;
    // Compared byte for byte, so the second form also starts from the shipped content.
    EXPECT_EQ(Read(asset), shipped) << form;
  }

  const struct {
    const char* content;
    const char* reason;
  } refused[] = {{"Tags,English (9)\n", "No data to pull"},
                 {"Tags,English (9)\na,1\na,2\n", "is repeated"},
                 {"Tags,English (nine)\na,1\n", "not a whole number"},
                 {"[{\"Tags\": ", "not valid JSON"},
                 {"{\"Tags\": \"a\"}", "not an array"},
                 {"Tags,English (9)\na,\xFF\n", "not text"}};
  // The asset is checked after every case, so a refused import that still wrote something is
  // pinned to its own input.
  for (const auto& c : refused) {
    const std::string file = dir.File("bad.txt");
    std::ofstream(file, std::ios::binary) << c.content;
    const ProcessResult r = RunProgram("cantoss-tool", {"localization", "import", file, "--asset", asset});
    EXPECT_EQ(r.exitCode, 1) << c.content;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(Read(asset), shipped) << c.content;
  }

  // The header names three columns but "short,x" fills two. Counting the header as row 1, that is
  // row 3: it is skipped with a message while "hello" is still imported and the exit code stays 0.
  const std::string shortRows = dir.File("short.csv");
  std::ofstream(shortRows, std::ios::binary) << "Tags,English (9),Español (10)\nhello,Hello,Hola\nshort,x\n";
  const ProcessResult r = RunProgram("cantoss-tool", {"localization", "import", shortRows, "--asset", asset});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("row 3: not importing"), std::string::npos) << r.err;
  EXPECT_NE(Read(asset).find("\"hello\""), std::string::npos);
}

}  // namespace
}  // namespace cantoss::testing
