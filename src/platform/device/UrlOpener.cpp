/*
 * Checks a web address and hands it to whichever backend is installed. OpenUrl runs CheckUrl
 * first, and only an address that passes reaches the backend's Open, so the backends do no
 * checking of their own. The backend sits in one function-local pointer that CurrentUrlOpener
 * fills on demand and SetUrlOpener swaps, without a lock. The xdg-open backend spawns a child
 * process and leaves a detached thread to wait for it.
 */
#include "platform/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"

extern char** environ;

namespace cantoss::device {

namespace {

std::unique_ptr<UrlOpenerBackend>& Backend() {
  static std::unique_ptr<UrlOpenerBackend> backend;
  return backend;
}

// Folds only text to lower case, so prefix must already be lower case or it never matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

// Printable text only, for the log line of a refused address.
std::string Shown(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (url.size() > 120) out += "...";
  return out;
}

}  // namespace

std::string CheckUrl(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength) return "the address is longer than " + std::to_string(kMaxUrlLength) + " bytes";
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return "only http and https addresses are opened";
  }
  for (char c : url) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would turn negative and
    // be refused as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7f) return "the address holds a space or a control character";
  }
  const size_t hostEnd = url.find_first_of("/?#", rest);
  // With an 8-character scheme and a slash at index 19, host is the 11 characters from 8 to 18;
  // with no delimiter it runs to the end.
  const std::string_view host = url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
  if (host.empty() || host.front() == '@' || host.front() == ':') return "the address names no host";
  return {};
}

bool NullUrlOpener::Open(const std::string& url) {
  _requests.push_back(url);
  Debug::Log("Opening " + url + " (not opened: no desktop)");
  return true;
}

bool XdgOpenUrlOpener::Open(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message is built from that and not from
  // errno.
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogWarning(std::string("Could not start xdg-open to open a web page: ") + std::strerror(error));
    return false;
  }
  // The opener hands the page to the browser and ends; its exit is collected off the main
  // thread so it never lingers as a zombie and the frame never waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

UrlOpenerBackend& CurrentUrlOpener() {
  auto& backend = Backend();
  if (!backend) backend = std::make_unique<NullUrlOpener>();
  return *backend;
}

// Destroys the previous backend, so a reference from CurrentUrlOpener must not be kept across this
// call.
void SetUrlOpener(std::unique_ptr<UrlOpenerBackend> backend) { Backend() = std::move(backend); }

bool OpenUrl(std::string_view url) {
  if (std::string why = CheckUrl(url); !why.empty()) {
    Debug::LogWarning("Refused to open \"" + Shown(url) + "\": " + why);
    return false;
  }
  return CurrentUrlOpener().Open(std::string(url));
}

}  // namespace cantoss::device
