/*
 * Checks a template reference by name, then by loading, then by building it, and returns the first
 * failure with the field's name in front, or an empty string.
 */
#include "match/levels/TemplateRefCheck.h"

#include "platform/engine/Resources.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

std::string CheckTemplateRef(std::string_view field, const TemplateRef& ref, bool required,
                             const std::function<std::string(GameObject&)>& inspect) {
  const std::string at = std::string(field) + ": ";
  // An empty name ends here and never reaches the loader.
  if (!ref.HasTemplate()) return required ? at + "names no template" : std::string();
  std::string error;
  const Template* source = Resources::LoadTemplate(ref.templateName, &error);
  if (source == nullptr) return at + error;
  if (std::string e = Resources::CheckTemplate(*source, inspect); !e.empty()) return at + e;
  return {};
}

}  // namespace cantoss
