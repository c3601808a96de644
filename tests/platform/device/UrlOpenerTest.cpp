// Which addresses leave the game, and that the real opener gets the address as its one
// argument, never through a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

namespace cantoss::device {
namespace {

// Sends addresses through OpenUrl and checks which ones reach the installed backend and in what
// form. The fixture installs a recording backend and a log capture, so an accepted address shows
// up as a request and a refused one as a log line. One test swaps in the real opener with a script
// in place of the desktop's program. The reachability test needs none of this and stands apart.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullUrlOpener>();
    // Taken before the move gives ownership away. It is good only while this backend stays
    // installed, so a test that installs another must not use it afterwards.
    null = backend.get();
    SetUrlOpener(std::move(backend));
  }
  void TearDown() override { SetUrlOpener(nullptr); }
  NullUrlOpener* null = nullptr;
  LogCapture log;
};

TEST_F(UrlOpenerTest, OnlyWellFormedWebAddressesAreHandedOn) {
  const struct {
    // A std::string because one row is built at run time: its 20-character prefix plus
    // kMaxUrlLength letters goes over the limit by 20.
    std::string url;
    bool opened;
  } cases[] = {
      {"https://example.com/cantoss", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c#d", true},
      {"https://example.com/a;b&c=$(id)`x`", true},  // harmless: no shell reads it
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.com", false},
      {"ftp://example.com", false},
      {"-https://example.com", false},
      {"httpsx://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nsecond", false},
      {"https://example.com/\x7f", false},
      {"", false},
      {"https://example.com/" + std::string(kMaxUrlLength, 'a'), false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Otherwise the message from an earlier refusal would satisfy the check for this row.
    log.Clear();
    EXPECT_EQ(OpenUrl(c.url), c.opened);
    if (c.opened) {
      expected.push_back(c.url);
    } else {
      EXPECT_TRUE(log.Contains("Refused to open"));
    }
  }
  // Compares text and order, so an address must be passed on exactly as given, capitals included.
  EXPECT_EQ(null->requests(), expected);
}

// A stand-in xdg-open on PATH writes down how many arguments it got and the first one.
TEST_F(UrlOpenerTest, TheDesktopOpenerGetsTheAddressAsItsOneArgument) {
  testing::TempDir dir;
  const std::string script = dir.File("xdg-open");
  const std::string out = dir.File("args");
  {
    std::ofstream s(script);
    // Writes to a temporary name and then renames it, so the loop below cannot read a half-written
    // file.
    s << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out << "'\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  // The script's directory comes first so that it is found before any installed xdg-open. The rest
  // of PATH stays because the script itself needs mv.
  setenv("PATH", (dir.path() + ":" + saved).c_str(), 1);
  SetUrlOpener(std::make_unique<XdgOpenUrlOpener>());

  const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|c'd\"e";
  EXPECT_TRUE(OpenUrl(url));
  setenv("PATH", saved.c_str(), 1);

  std::string got;
  // The script may still be running when OpenUrl returns, so this polls for up to 500 * 10 ms,
  // about five seconds.
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    got = ss.str();
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, "1\n" + url);
  struct stat st {};
  EXPECT_NE(stat(dir.File("pwned").c_str(), &st), 0);
}

TEST(Reachability, TheOverrideAnswersForTheSystemUntilCleared) {
  // Read before any override is set, to have the system's own answer to compare with at the end.
  const NetworkReachability system = InternetReachability();
  EXPECT_NE(system, NetworkReachability::ReachableViaCarrierDataNetwork);  // a desktop has none
  for (NetworkReachability forced : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaLocalAreaNetwork}) {
    SetReachabilityOverride(forced);
    EXPECT_EQ(InternetReachability(), forced);
  }
  SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(InternetReachability(), system);
}

}  // namespace
}  // namespace cantoss::device
