#pragma once
// A template reference that data spawns from later (a level's unlocked prize, a prize
// kind's object) is checked when its data loads, not when a match first spawns from it.
// Here, at the bottom of the match's folders, because the level table and the prize
// catalogue above it both need it.
#include <functional>
#include <string>
#include <string_view>

namespace cantoss {

class GameObject;
struct TemplateRef;

// It must name a template that loads and builds ("field: ..." otherwise). An empty name is
// an error when required, else fine. inspect, when given, looks at the built root
// (Resources::CheckTemplate).
std::string CheckTemplateRef(std::string_view field, const TemplateRef& ref, bool required,
                             const std::function<std::string(GameObject&)>& inspect = {});

}  // namespace cantoss
