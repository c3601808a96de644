#pragma once
// The load check the pooled windows share: their widget template must make the widget (a
// window that could hand out nothing would fail in the middle of a match instead), and the
// minimum count must be one a scene can hold.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace cantoss::detail {

inline constexpr int32_t kMaxPooledWidgets = 256;

template <class W>
std::string CheckPooledWidget(const Ref<Template>& source, const char* field, const char* widget, int32_t minimum,
                              const char* minimumField) {
  if (minimum < 0 || minimum > kMaxPooledWidgets) {
    return std::string(minimumField) + ": must be 0 to " + std::to_string(kMaxPooledWidgets) + ", got " + std::to_string(minimum);
  }
  const Template* t = source.get();
  if (t == nullptr) return std::string(field) + ": a widget template is required";
  std::string error = Resources::CheckTemplate(*t, [widget](GameObject& root) -> std::string {
    return root.GetComponent<W>() != nullptr ? std::string() : std::string("its root has no ") + widget;
  });
  return error.empty() ? std::string() : std::string(field) + ": " + error;
}

}  // namespace cantoss::detail
