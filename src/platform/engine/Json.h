#pragma once
// Reading JSON text from outside (scene, template and data files) and quoting parts of it
// in error texts. Both stay bounded whatever the input: the nesting depth is capped before
// a single value is built, and a quoted value is cut after a few dozen characters without
// walking the rest of it. Everything that turns authored JSON into game data goes through
// ParseJson, so one limit holds everywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace cantoss {

// Arrays and objects nested deeper than this are refused. Our deepest authored file (the
// match scene) nests about 20; scene objects nest through "children", three levels each.
inline constexpr int kMaxJsonDepth = 128;

// Parses text into out. On failure returns false and sets error to the place and the
// reason, "line 3, column 14: syntax error while parsing object - ..." (lines and columns
// count from 1, columns in bytes).
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// The line and column (from 1) of a byte offset of text.
std::string JsonPlace(std::string_view text, size_t offset);

// A short, single-line quote of a value for an error text: the JSON form cut after
// maxChars characters ("..." marks a cut). Never recurses, so any depth is safe.
std::string JsonPreview(const nlohmann::json& value, size_t maxChars = 60);

// The values of a JSON text one by one, for a reader that checks each as it comes and builds
// no tree (the save's record). Numbers with a fraction arrive in single precision, parsed
// straight from the text so that every float we print reads back to the same bits; the text
// comes along for messages. A handler returns false to stop the reading.
class JsonEvents {
 public:
  virtual ~JsonEvents() = default;
  virtual bool Null() = 0;
  virtual bool Boolean(bool value) = 0;
  virtual bool Integer(int64_t value) = 0;
  virtual bool Unsigned(uint64_t value) = 0;
  virtual bool Float(float value, const std::string& text) = 0;
  virtual bool String(std::string& text) = 0;
  virtual bool Key(std::string& name) = 0;
  virtual bool StartObject() = 0;
  virtual bool EndObject() = 0;
  virtual bool StartArray() = 0;
  virtual bool EndArray() = 0;
};

enum class JsonReadResult { Read, Stopped, BadSyntax };
// Reads text into events. On BadSyntax, error holds the reason ("syntax error while parsing
// value - ...", empty if the parser gave none); Stopped means a handler returned false.
JsonReadResult ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& error);

}  // namespace cantoss
