#include "services/pools/TemplateRef.h"

#include <filesystem>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "services/DebugLog.h"
#include "services/scheduler/RoutineLoader.h"

namespace cantoss {

namespace {

// A template path that names no file is a quiet "nothing"; the engine's loader would log
// it as an error, so the file is looked for first. A file that is there but broken still
// reaches the log through the loader.
bool TemplateFileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(Application::assetsPath()) / path, ec);
}

Template* LoadQuietly(const std::string& path) {
  if (!TemplateFileExists(path)) return nullptr;
  return Resources::LoadTemplate(path);
}

Template* LoadOrWarn(const std::string& path) {
  Template* t = LoadQuietly(path);
  if (t == nullptr) DebugLog::Warning("Template not found at path: {0}", path);
  return t;
}

struct PendingLoad {
  bool done = false;
  Ref<Template> result;
};

// Two steps, as the load spreads over frames: ask for the template and wait for it, then
// copy it and hand the copy over.
Routine LoadAndInstantiate(std::string path, bool underParent, Ref<Transform> parent,
                           std::function<void(GameObject&)> onCompleted) {
  auto pending = std::make_shared<PendingLoad>();
  if (TemplateFileExists(path)) {
    Resources::LoadTemplateAsync(path, [pending](Template* t) {
      pending->result = Ref<Template>(t);
      pending->done = true;
    });
  } else {
    pending->done = true;
  }
  // A named waiter: GCC 12 mishandles the lifetime of a temporary holding captures when it
  // is the operand of co_await.
  const WaitUntil loaded([pending] { return pending->done; });
  co_await loaded;
  const Template* source = pending->result.get();
  if (source == nullptr) co_return;
  GameObject* copy = nullptr;
  if (underParent) {
    // A parent that went (or is going at the end of this frame) while the template loaded.
    if (!parent.alive()) co_return;
    copy = Instantiate(*source, parent.get(), false);
  } else {
    copy = Instantiate(*source);
  }
  if (copy != nullptr && onCompleted) onCompleted(*copy);
}

}  // namespace

Template* TemplateRef::TemplateObject() {
  if (Template* cached = _template.get()) return cached;
  _template = Ref<Template>(LoadQuietly(templateName));
  return _template.get();
}

GameObject* TemplateRef::InstantiateTemplate() const {
  const Template* t = LoadOrWarn(templateName);
  return t != nullptr ? Instantiate(*t) : nullptr;
}

GameObject* TemplateRef::InstantiateTemplate(const Vector3& position) const {
  const Template* t = LoadOrWarn(templateName);
  return t != nullptr ? Instantiate(*t, position, Quaternion::identity()) : nullptr;
}

GameObject* TemplateRef::InstantiateTemplate(Transform& parent) const {
  const Template* t = LoadOrWarn(templateName);
  return t != nullptr ? Instantiate(*t, &parent, false) : nullptr;
}

void TemplateRef::InstantiateTemplateAsync(std::function<void(GameObject&)> onCompleted) const {
  InstantiateTemplateAsync(nullptr, std::move(onCompleted));
}

void TemplateRef::InstantiateTemplateAsync(Transform* parent, std::function<void(GameObject&)> onCompleted) const {
  RoutineLoader* loader = RoutineLoader::Instance();
  if (loader == nullptr) {
    Debug::LogError("No RoutineLoader in the loaded scenes to load " + templateName + " in the background");
    return;
  }
  loader->LoadAction(LoadAndInstantiate(templateName, parent != nullptr, Ref<Transform>(parent), std::move(onCompleted)));
}

CANTOSS_TYPE(TemplateRef) { t.Field("templateName", &TemplateRef::templateName); }

}  // namespace cantoss
