#include "platform/engine/Json.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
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


// The documents of a whole scene load straight into values, in one pass over the bytes and
// without the library's lexer, which copies every character into a token buffer kept for its
// error texts: that copy was most of the load's reading cost. It accepts exactly the text the
// library accepts and builds the same values (the same number kinds, the last of repeated
// keys), so a file reads the same either way. Whatever it does not take, be it an error or
// anything unusual, goes to the library, whose texts say what is wrong and where.
class DirectReader {
 public:
  explicit DirectReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  bool Document(json& out) {
    // The library skips a byte-order mark, and only a whole one.
    if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
    SkipSpace();
    if (!Value(out)) return false;
    SkipSpace();
    return _p == _end;
  }

 private:
  // Byte classes, looked up rather than compared: authored files are mostly indentation and
  // short plain strings.
  static constexpr uint8_t kSpace = 1, kPlain = 2;
  static constexpr auto kClasses = [] {
    std::array<uint8_t, 256> c{};
    for (const char space : {' ', '\n', '\r', '\t'}) c[static_cast<unsigned char>(space)] = kSpace;
    for (int b = 0x20; b < 0x80; ++b) c[b] |= kPlain;
    c['"'] &= uint8_t(~kPlain);
    c['\\'] &= uint8_t(~kPlain);
    return c;
  }();
  static bool Is(char c, uint8_t kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }

  void SkipSpace() {
    while (_p != _end && Is(*_p, kSpace)) ++_p;
  }

  // Too deep a document goes to the slow path, which names the place: the recursion stays
  // as shallow as the limit.
  bool Value(json& out) {
    if (_p == _end) return false;
    switch (*_p) {
      case '{': return Object(out);
      case '[': return Array(out);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Word("true", 4) && (out = true, true);
      case 'f': return Word("false", 5) && (out = false, true);
      case 'n': return Word("null", 4) && (out = nullptr, true);
      default: return Number(out);
    }
  }

  bool Word(const char* word, size_t size) {
    if (size_t(_end - _p) < size || std::memcmp(_p, word, size) != 0) return false;
    _p += size;
    return true;
  }

  bool Object(json& out) {
    const Nest nest(_depth);
    if (_depth > kMaxJsonDepth) return false;
    ++_p;
    out = json::value_t::object;
    auto& members = out.get_ref<json::object_t&>();
    SkipSpace();
    if (_p != _end && *_p == '}') {
      ++_p;
      return true;
    }
    std::string key;
    for (;;) {
      if (_p == _end || *_p != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (_p == _end || *_p != ':') return false;
      ++_p;
      SkipSpace();
      // A repeated key keeps its last value, as the library's reading does. Keys written in
      // order go in at the end without a search.
      json* slot;
      if (members.empty() || members.rbegin()->first < key) {
        slot = &members.emplace_hint(members.end(), std::move(key), nullptr)->second;
      } else {
        slot = &members[std::move(key)];
      }
      if (!Value(*slot)) return false;
      SkipSpace();
      if (_p == _end) return false;
      if (*_p == '}') {
        ++_p;
        return true;
      }
      if (*_p != ',') return false;
      ++_p;
      SkipSpace();
    }
  }

  // The items gather on a stack shared by every level, so that each list is allocated once,
  // at its size: most are short ([x, y, z]) and growing them one by one allocated three times.
  bool Array(json& out) {
    const Nest nest(_depth);
    if (_depth > kMaxJsonDepth) return false;
    ++_p;
    out = json::value_t::array;
    SkipSpace();
    if (_p != _end && *_p == ']') {
      ++_p;
      return true;
    }
    const size_t first = _items.size();
    for (;;) {
      // Read aside: a list inside this one grows the stack under it.
      json item;
      if (!Value(item)) return false;
      _items.push_back(std::move(item));
      SkipSpace();
      if (_p == _end) return false;
      if (*_p == ']') {
        ++_p;
        const auto from = _items.begin() + static_cast<std::ptrdiff_t>(first);
        out.get_ref<json::array_t&>().assign(std::make_move_iterator(from), std::make_move_iterator(_items.end()));
        _items.erase(from, _items.end());
        return true;
      }
      if (*_p != ',') return false;
      ++_p;
      SkipSpace();
    }
  }

  // From the opening quote to past the closing one, escapes decoded to UTF-8.
  bool String(std::string& s) {
    ++_p;
    for (;;) {
      const char* run = _p;
      while (_p != _end && Is(*_p, kPlain)) ++_p;
      s.append(run, _p);
      if (_p == _end) return false;
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        ++_p;
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (!(c == '\\' ? Escape(s) : Utf8(s))) return false;
    }
  }

  bool Escape(std::string& s) {
    if (++_p == _end) return false;
    const char c = *_p++;
    switch (c) {
      case '"': s += '"'; return true;
      case '\\': s += '\\'; return true;
      case '/': s += '/'; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate with no high one
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
      _p += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      s += static_cast<char>(code);
    } else if (code < 0x800) {
      s += static_cast<char>(0xC0 | (code >> 6));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      s += static_cast<char>(0xE0 | (code >> 12));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (code >> 18));
      s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  bool Hex4(uint32_t& code) {
    if (_end - _p < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = *_p++;
      uint32_t digit;
      if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
      else return false;
      code = code * 16 + digit;
    }
    return true;
  }

  // One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past
  // U+10FFFF), copied as it is.
  bool Utf8(std::string& s) {
    const auto lead = static_cast<unsigned char>(*_p);
    int follow = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (_end - _p <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      const auto c = static_cast<unsigned char>(_p[i]);
      if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
    }
    s.append(_p, size_t(follow + 1));
    _p += follow + 1;
    return true;
  }

  // The library's number kinds: a whole number without a sign is unsigned, with one signed;
  // a fraction, an exponent, or a whole number too large for 64 bits is a double.
  bool Number(json& out) {
    const char* start = _p;
    auto digits = [&] {
      const char* from = _p;
      while (_p != _end && *_p >= '0' && *_p <= '9') ++_p;
      return _p != from;
    };
    if (*_p == '-') ++_p;
    if (_p == _end) return false;
    if (*_p == '0') {
      ++_p;
    } else if (!digits()) {
      return false;
    }
    bool whole = true;
    if (_p != _end && *_p == '.') {
      whole = false;
      ++_p;
      if (!digits()) return false;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
      whole = false;
      ++_p;
      if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
      if (!digits()) return false;
    }
    if (whole) {
      if (*start == '-') {
        int64_t v = 0;
        if (const auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      } else {
        uint64_t v = 0;
        if (const auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      }
    }
    double d = 0;
    if (const auto r = std::from_chars(start, _p, d); r.ec != std::errc() || r.ptr != _p) {
      // Out of range, or anything from_chars and strtod might see differently: the
      // library's own conversion decides.
      const std::string token(start, _p);
      d = std::strtod(token.c_str(), nullptr);
    }
    if (!std::isfinite(d)) return false;  // the library refuses it, and names it
    out = d;
    return true;
  }

  struct Nest {
    explicit Nest(int& counter) : depth(counter) { ++depth; }
    ~Nest() { --depth; }
    int& depth;
  };

  const char* _p;
  const char* _end;
  int _depth = 0;
  std::vector<json> _items;
};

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
  if (DirectReader(text).Document(out)) return true;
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
