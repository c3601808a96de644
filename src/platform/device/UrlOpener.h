#pragma once
// Opening a web page or the game's store page in the desktop's browser.
//
//   device::OpenUrl("https://example.com/cantoss");
//
// Only http and https addresses leave the game, and only well-formed ones (a host, no
// spaces or control characters, at most kMaxUrlLength bytes); anything else is refused and
// logged, so that no file, script or other handler is ever opened from data. The address
// reaches the desktop's opener (xdg-open) as its one argument through posix_spawn: no shell
// ever reads it. The call returns once the opener has started; it never waits for the
// browser.
//
// The null backend, which opens nothing and records what it was asked for, is the default:
// headless runs and tests keep it, and the window host puts the xdg-open one in its place.
// Main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cantoss::device {

inline constexpr size_t kMaxUrlLength = 2048;

class UrlOpenerBackend {
 public:
  virtual ~UrlOpenerBackend() = default;
  // Opens an address already checked; false when it could not be handed on.
  virtual bool Open(const std::string& url) = 0;
  virtual const char* name() const = 0;
};

// Records every address it is given, in order; opens nothing.
class NullUrlOpener final : public UrlOpenerBackend {
 public:
  bool Open(const std::string& url) override;
  const char* name() const override { return "null"; }
  const std::vector<std::string>& requests() const { return _requests; }

 private:
  std::vector<std::string> _requests;
};

// Starts xdg-open with the address; the child is reaped by a watcher thread.
class XdgOpenUrlOpener final : public UrlOpenerBackend {
 public:
  bool Open(const std::string& url) override;
  const char* name() const override { return "xdg-open"; }
};

// "" when the address may be opened, else why not.
std::string CheckUrl(std::string_view url);

// Checks the address and hands it to the backend; false (and a warning in the log) when it
// is refused or the backend fails.
bool OpenUrl(std::string_view url);

// The backend in use (the null one until SetUrlOpener names another).
UrlOpenerBackend& CurrentUrlOpener();
// Replaces it (nullptr: back to the null one).
void SetUrlOpener(std::unique_ptr<UrlOpenerBackend> backend);

}  // namespace cantoss::device
