#include "platform/engine/Json.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cantoss {

using nlohmann::json;

namespace {

// The first byte at which arrays and objects nest deeper than kMaxJsonDepth, or npos. A
// scan of the bytes (strings skipped), so a file of a million brackets costs one pass and
// no memory.
size_t FindTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth) return i;
        break;
      case ']':
      case '}': --depth; break;
      default: break;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string JsonPlace(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ParseJson(std::string_view text, json& out, std::string& error) {
  if (const size_t at = FindTooDeep(text); at != std::string_view::npos) {
    error = JsonPlace(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  auto shorten = [](std::string reason) {
    if (reason.size() > 160) reason = reason.substr(0, 157) + "...";
    return reason;
  };
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    // The library's text names the place too; ours counts the same way but is kept
    // whatever the library's wording, and the reason after it is cut to one line's worth.
    std::string reason = e.what();
    if (const size_t colon = reason.find(": ", reason.find("column")); colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
    error = JsonPlace(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + shorten(std::move(reason));
    return false;
  } catch (const json::exception& e) {
    // A number too large for any type ("number overflow parsing '1e999'") carries no
    // place: its text, found in the input, gives it.
    std::string reason = e.what();
    if (const size_t bracket = reason.find("] "); bracket != std::string::npos) reason = reason.substr(bracket + 2);
    size_t at = 0;
    if (const size_t open = reason.find('\''); open != std::string::npos) {
      const std::string token = reason.substr(open + 1, std::min<size_t>(reason.find('\'', open + 1) - open - 1, 64));
      if (const size_t found = text.find(token); found != std::string_view::npos) at = found;
    }
    error = JsonPlace(text, at) + ": " + shorten(std::move(reason));
    return false;
  }
}

std::string JsonPreview(const json& value, size_t maxChars) {
  std::string out;
  // Each entry: a container being written and the next child to write. Scalars are
  // dumped whole (they hold no nesting) and cut with the rest.
  struct Frame {
    const json* node;
    json::const_iterator next;
    bool first = true;
  };
  std::vector<Frame> stack;
  auto full = [&] { return out.size() > maxChars; };
  auto emit = [&](const json& v) {
    if (v.is_array() || v.is_object()) {
      out += v.is_array() ? '[' : '{';
      stack.push_back({&v, v.cbegin()});
    } else if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      // Cut between characters: half a UTF-8 sequence makes the library throw on dump.
      size_t cut = std::min(s.size(), maxChars + 1);
      while (cut > 0 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
      out += json(s.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
      out += v.dump();
    }
  };
  emit(value);
  while (!stack.empty() && !full()) {
    Frame& f = stack.back();
    if (f.next == f.node->cend()) {
      out += f.node->is_array() ? ']' : '}';
      stack.pop_back();
      continue;
    }
    if (!f.first) out += ", ";
    f.first = false;
    const json::const_iterator it = f.next++;
    if (f.node->is_object()) out += json(it.key()).dump() + ": ";
    emit(*it);
  }
  if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
  return out;
}

namespace {

// strtof, not strtod, for the numbers: single precision from the text itself.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

class EventsAdapter {
 public:
  using string_t = FloatJson::string_t;
  using binary_t = FloatJson::binary_t;

  EventsAdapter(JsonEvents& events, std::string& error) : _events(events), _error(error) {}

  bool null() { return Stop(_events.Null()); }
  bool boolean(bool value) { return Stop(_events.Boolean(value)); }
  bool number_integer(std::int64_t value) { return Stop(_events.Integer(value)); }
  bool number_unsigned(std::uint64_t value) { return Stop(_events.Unsigned(value)); }
  bool number_float(float value, const string_t& text) { return Stop(_events.Float(value, text)); }
  bool string(string_t& text) { return Stop(_events.String(text)); }
  // No JSON text holds binary data; only the parser's other formats do.
  bool binary(binary_t&) { return Syntax("binary data"); }
  bool start_object(std::size_t) { return Stop(_events.StartObject()); }
  bool key(string_t& name) { return Stop(_events.Key(name)); }
  bool end_object() { return Stop(_events.EndObject()); }
  bool start_array(std::size_t) { return Stop(_events.StartArray()); }
  bool end_array() { return Stop(_events.EndArray()); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
    std::string_view what = failure.what();
    if (const auto bracket = what.find("] "); bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
    return Syntax(std::string(what));
  }

  bool stopped = false;
  bool bad = false;

 private:
  bool Stop(bool goOn) {
    if (!goOn) stopped = true;
    return goOn;
  }
  bool Syntax(std::string what) {
    bad = true;
    _error = std::move(what);
    return false;
  }

  JsonEvents& _events;
  std::string& _error;
};

}  // namespace

JsonReadResult ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& error) {
  EventsAdapter adapter(events, error);
  try {
    if (FloatJson::sax_parse(text, &adapter)) return JsonReadResult::Read;
  } catch (const nlohmann::json::exception& failure) {
    error = failure.what();
    return JsonReadResult::BadSyntax;
  }
  if (adapter.bad) return JsonReadResult::BadSyntax;
  if (adapter.stopped) return JsonReadResult::Stopped;
  error.clear();
  return JsonReadResult::BadSyntax;
}

}  // namespace cantoss
