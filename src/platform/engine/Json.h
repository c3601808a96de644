#pragma once
// Reading JSON text from outside (scene, template and data files) and quoting parts of it
// in error texts. Both stay bounded whatever the input: the nesting depth is capped before
// a single value is built, and a quoted value is cut after a few dozen characters without
// walking the rest of it. Everything that turns authored JSON into game data goes through
// ParseJson, so one limit holds everywhere.
#include <cstddef>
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

}  // namespace cantoss
