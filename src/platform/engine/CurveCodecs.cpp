/*
 * Reads animation curves and gradients from JSON, checking shape, ranges and key order before the
 * target is touched. Both Read methods return an empty string on success or the reason for
 * refusal; helpers put the index or member name in front as an error passes up, giving texts such
 * as "keys: [2]: inWeight: a weight lies in 0..1". Curve keys take two passes, because a left-out
 * tangent may depend on the next key. The target is assigned last, so refused input leaves it as
 * it was.
 */
#include "platform/engine/CurveCodecs.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace cantoss {

using nlohmann::json;

namespace {

std::string Number(const json& j, float& out, LoadContext& ctx) { return FieldCodec<float>::Read(j, out, ctx); }

// A member that is absent counts as success and leaves out empty, which lets the caller tell a
// left-out tangent or weight from one given as 0.
std::string Member(const json& obj, const char* name, std::optional<float>& out, LoadContext& ctx) {
  auto it = obj.find(name);
  if (it == obj.end()) return {};
  float f = 0;
  if (std::string e = Number(*it, f, ctx); !e.empty()) return std::string(name) + ": " + e;
  out = f;
  return {};
}

// Stops at the first key outside the known list and names the accepted ones, so a misspelt
// "inTangnet" is refused instead of being silently ignored.
std::string UnknownMember(const json& obj, std::initializer_list<const char*> known, const char* what) {
  for (const auto& [key, value] : obj.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) {
      std::string names;
      for (const char* k : known) names += std::string(names.empty() ? "" : ", ") + k;
      return "unknown member \"" + key + "\" (" + what + " has " + names + ")";
    }
  }
  return {};
}

// A key as read: the tangents it left out are filled in once its neighbours are known.
struct ReadKey {
  Keyframe key;
  bool hasIn = false;
  bool hasOut = false;
};

std::string ReadWeightedMode(const json& j, Keyframe::WeightedMode& out) {
  static const std::pair<const char*, Keyframe::WeightedMode> kNames[] = {
      {"None", Keyframe::WeightedMode::None},
      {"In", Keyframe::WeightedMode::In},
      {"Out", Keyframe::WeightedMode::Out},
      {"Both", Keyframe::WeightedMode::Both}};
  if (j.is_string()) {
    for (const auto& [name, mode] : kNames) {
      if (j.get<std::string>() == name) {
        out = mode;
        return {};
      }
    }
  }
  return "expected None, In, Out or Both, got " + JsonPreview(j);
}

std::string ReadKeyEntry(const json& j, ReadKey& out, LoadContext& ctx) {
  Keyframe& k = out.key;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) return "expected [time, value] or [time, value, inTangent, outTangent], got " + JsonPreview(j);
    // The two-number form leaves both tangents at 0 with hasIn and hasOut false, and ReadKeys then
    // replaces them with slopes. [0.5, 2] gives time 0.5, value 2 and no tangents of its own.
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
      if (std::string e = Number(j[i], f[i], ctx); !e.empty()) return e;
    }
    k = Keyframe(f[0], f[1], f[2], f[3]);
    out.hasIn = out.hasOut = j.size() == 4;
    return {};
  }
  if (!j.is_object()) return "expected a key ([time, value] or an object), got " + JsonPreview(j);
  if (std::string e = UnknownMember(j, {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight", "weightedMode"}, "a key");
      !e.empty())
    return e;
  // Member accepts a missing name, so without this check the reads of *time and *value further
  // down could dereference empty optionals.
  if (!j.contains("time") || !j.contains("value")) return "a key needs a time and a value, got " + JsonPreview(j);
  std::optional<float> time, value, in, outT, inW, outW;
  for (auto [name, slot] : {std::pair{"time", &time}, std::pair{"value", &value}, std::pair{"inTangent", &in},
                            std::pair{"outTangent", &outT}, std::pair{"inWeight", &inW}, std::pair{"outWeight", &outW}}) {
    if (std::string e = Member(j, name, *slot, ctx); !e.empty()) return e;
  }
  for (auto [name, w] : {std::pair{"inWeight", inW}, std::pair{"outWeight", outW}}) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. The ends 0 and 1 are accepted.
    if (w && !(*w >= 0 && *w <= 1)) return std::string(name) + ": a weight lies in 0..1, got " + JsonPreview(j[name]);
  }
  k = Keyframe(*time, *value, in.value_or(0), outT.value_or(0));
  // A tangent given as 0 stays 0. One left out also holds 0 for now, and these flags are what
  // tells ReadKeys to fill it in.
  out.hasIn = in.has_value();
  out.hasOut = outT.has_value();
  if (inW) k.inWeight = *inW;
  if (outW) k.outWeight = *outW;
  // An explicit mode wins over the weights. Without one the weights choose it: inWeight alone
  // gives In, outWeight alone gives Out, and the two together give Both.
  if (auto it = j.find("weightedMode"); it != j.end()) {
    if (std::string e = ReadWeightedMode(*it, k.weightedMode); !e.empty()) return "weightedMode: " + e;
  } else if (inW || outW) {
    k.weightedMode = inW && outW ? Keyframe::WeightedMode::Both
                     : inW       ? Keyframe::WeightedMode::In
                                 : Keyframe::WeightedMode::Out;
  }
  return {};
}

std::string ReadKeys(const json& j, std::vector<Keyframe>& keys, LoadContext& ctx) {
  if (!j.is_array()) return "expected a list of keys, got " + JsonPreview(j);
  std::vector<ReadKey> read(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (std::string e = ReadKeyEntry(j[i], read[i], ctx); !e.empty()) return at + e;
    // Times must rise strictly, as equal times would make the divisor in slope zero. Times 0, 0.5,
    // 0.5 are refused at [2].
    if (i > 0 && !(read[i].key.time > read[i - 1].key.time)) {
      return at + "time " + JsonPreview(j[i].is_array() ? j[i][0] : j[i]["time"]) +
             " is not after the key before it; keys go in increasing time order";
    }
  }
  keys.clear();
  for (size_t i = 0; i < read.size(); ++i) {
    Keyframe k = read[i].key;
    auto slope = [&](size_t a, size_t b) {
      // Subtracting in double avoids float rounding in the differences; the quotient is narrowed
      // at the end.
      const double s = (static_cast<double>(read[b].key.value) - read[a].key.value) /
                       (static_cast<double>(read[b].key.time) - read[a].key.time);
      // Beyond a float's range (a huge rise over a tiny time) the tangent reads infinite,
      // which the curve draws as the step it nearly is.
      return static_cast<float>(s);
    };
    // For keys [0, 0], [0.5, 2], [1, 1] the slopes are 4 and -2: the first key gets 4 on both
    // sides, the middle one 4 in and -2 out, the last -2 on both. A lone key has no neighbour and
    // gets 0.
    const float left = i > 0 ? slope(i - 1, i) : (read.size() > 1 ? slope(0, 1) : 0.0f);
    const float right = i + 1 < read.size() ? slope(i, i + 1) : left;
    if (!read[i].hasIn) k.inTangent = i > 0 ? left : right;
    if (!read[i].hasOut) k.outTangent = right;
    keys.push_back(k);
  }
  return {};
}

std::string ReadWrapMode(const json& j, AnimationCurve::WrapMode& out) {
  static const std::pair<const char*, AnimationCurve::WrapMode> kNames[] = {
      {"Clamp", AnimationCurve::WrapMode::Clamp},
      {"Loop", AnimationCurve::WrapMode::Loop},
      {"PingPong", AnimationCurve::WrapMode::PingPong}};
  if (j.is_string()) {
    for (const auto& [name, mode] : kNames) {
      if (j.get<std::string>() == name) {
        out = mode;
        return {};
      }
    }
  }
  return "expected Clamp, Loop or PingPong, got " + JsonPreview(j);
}

std::string ReadTime01(const json& j, float& out, LoadContext& ctx) {
  if (std::string e = Number(j, out, ctx); !e.empty()) return e;
  if (!(out >= 0 && out <= 1)) return "a gradient's times lie in 0..1, got " + JsonPreview(j);
  return {};
}

// One gradient key: [time, x] or {"time": t, name: x}; readX reads the x.
template <class ReadX>
std::string ReadGradientKey(const json& j, const char* name, float& time, ReadX readX, LoadContext& ctx) {
  if (j.is_array()) {
    if (j.size() != 2) return std::string("expected [time, ") + name + "], got " + JsonPreview(j);
    if (std::string e = ReadTime01(j[0], time, ctx); !e.empty()) return "time: " + e;
    if (std::string e = readX(j[1]); !e.empty()) return std::string(name) + ": " + e;
    return {};
  }
  if (!j.is_object()) return std::string("expected [time, ") + name + "] or {\"time\", \"" + name + "\"}, got " + JsonPreview(j);
  // The second accepted member depends on the caller, so a colour key with "alpha" in it is
  // refused.
  if (std::string e = UnknownMember(j, {"time", name}, "a gradient key"); !e.empty()) return e;
  if (!j.contains("time") || !j.contains(name)) return std::string("a key needs a time and ") + name + ", got " + JsonPreview(j);
  if (std::string e = ReadTime01(j["time"], time, ctx); !e.empty()) return "time: " + e;
  if (std::string e = readX(j[name]); !e.empty()) return std::string(name) + ": " + e;
  return {};
}

template <class Key, class ReadOne>
std::string ReadGradientKeys(const json& j, std::vector<Key>& out, ReadOne readOne) {
  if (!j.is_array()) return "expected a list of keys, got " + JsonPreview(j);
  out.assign(j.size(), Key{});
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (std::string e = readOne(j[i], out[i]); !e.empty()) return at + e;
    // Equal times pass here, unlike in ReadKeys, as no slope is divided by the gap: 0, 0.5, 0.5, 1
    // is accepted.
    if (i > 0 && out[i].time < out[i - 1].time) return at + "time comes before the key before it; keys go in time order";
  }
  return {};
}

}  // namespace

std::string FieldCodec<AnimationCurve>::Read(const json& j, AnimationCurve& v, LoadContext& ctx) {
  if (j.is_number()) {
    float f = 0;
    if (std::string e = Number(j, f, ctx); !e.empty()) return e;
    v = AnimationCurve({Keyframe(0, f)});
    return {};
  }
  AnimationCurve out;
  std::vector<Keyframe> keys;
  if (j.is_array()) {
    if (std::string e = ReadKeys(j, keys, ctx); !e.empty()) return e;
  } else if (j.is_object()) {
    if (std::string e = UnknownMember(j, {"keys", "preWrapMode", "postWrapMode"}, "a curve"); !e.empty()) return e;
    if (!j.contains("keys")) return "a curve needs its \"keys\", got " + JsonPreview(j);
    if (std::string e = ReadKeys(j["keys"], keys, ctx); !e.empty()) return "keys: " + e;
    for (auto [name, mode] : {std::pair{"preWrapMode", &out.preWrapMode}, std::pair{"postWrapMode", &out.postWrapMode}}) {
      if (auto it = j.find(name); it != j.end()) {
        if (std::string e = ReadWrapMode(*it, *mode); !e.empty()) return std::string(name) + ": " + e;
      }
    }
  } else {
    return "expected a number, a list of keys or {\"keys\": [...]}, got " + JsonPreview(j);
  }
  // Assigning a newly built curve replaces the whole object, wrap modes included, so the modes
  // read above are set aside and put back afterwards.
  const AnimationCurve::WrapMode pre = out.preWrapMode, post = out.postWrapMode;
  out = AnimationCurve(std::move(keys));
  out.preWrapMode = pre;
  out.postWrapMode = post;
  v = std::move(out);
  return {};
}

std::string FieldCodec<Gradient>::Read(const json& j, Gradient& v, LoadContext& ctx) {
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  GradientMode mode = GradientMode::Blend;
  auto readColorKey = [&ctx](const json& k, GradientColorKey& out) {
    return ReadGradientKey(k, "color", out.time, [&](const json& c) { return FieldCodec<Color>::Read(c, out.color, ctx); }, ctx);
  };
  auto readAlphaKey = [&ctx](const json& k, GradientAlphaKey& out) {
    return ReadGradientKey(k, "alpha", out.time, [&](const json& a) {
      if (std::string e = Number(a, out.alpha, ctx); !e.empty()) return e;
      if (!(out.alpha >= 0 && out.alpha <= 1)) return "an alpha lies in 0..1, got " + JsonPreview(a);
      return std::string();
    }, ctx);
  };
  if (j.is_array()) {
    if (std::string e = ReadGradientKeys(j, colors, readColorKey); !e.empty()) return e;
    // In the list form one entry yields two keys at the same time: [1, [0, 1, 0, 0.5]] gives a
    // green colour key and an alpha key of 0.5, both at time 1. In the object form a colour's own
    // alpha makes no alpha key.
    for (const auto& c : colors) alphas.push_back({c.color.a, c.time});
  } else if (j.is_object()) {
    if (std::string e = UnknownMember(j, {"colorKeys", "alphaKeys", "mode"}, "a gradient"); !e.empty()) return e;
    // The three members are optional: an absent list reaches SetKeys empty, and an absent mode
    // stays Blend.
    if (auto it = j.find("colorKeys"); it != j.end()) {
      if (std::string e = ReadGradientKeys(*it, colors, readColorKey); !e.empty()) return "colorKeys: " + e;
    }
    if (auto it = j.find("alphaKeys"); it != j.end()) {
      if (std::string e = ReadGradientKeys(*it, alphas, readAlphaKey); !e.empty()) return "alphaKeys: " + e;
    }
    if (auto it = j.find("mode"); it != j.end()) {
      // A value that is not a string makes both flags false and is refused like an unknown name;
      // get<std::string> on it would throw.
      const bool blend = it->is_string() && it->get<std::string>() == "Blend";
      const bool fixed = it->is_string() && it->get<std::string>() == "Fixed";
      if (!blend && !fixed) return "mode: expected Blend or Fixed, got " + JsonPreview(*it);
      mode = fixed ? GradientMode::Fixed : GradientMode::Blend;
    }
  } else {
    return "expected a list of [time, colour] keys or {\"colorKeys\", \"alphaKeys\", \"mode\"}, got " + JsonPreview(j);
  }
  Gradient out;
  out.mode = mode;
  out.SetKeys(std::move(colors), std::move(alphas));
  v = std::move(out);
  return {};
}

}  // namespace cantoss
