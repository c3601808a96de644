/*
 * Reads and writes the two settings straight on the current engine's RenderSystem and keeps no
 * copy, so the next frame built sees a change. SceneRenderSettings passes its fields through the
 * same setters when it wakes.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Registration.h"
#include "platform/render/RenderSystem.h"

namespace cantoss::render {

namespace RenderSettings {
Color ambientLight() { return render::RenderSystem::Get().ambientLight; }
void SetAmbientLight(Color color) { render::RenderSystem::Get().ambientLight = color; }
RenderingPath renderingPath() { return render::RenderSystem::Get().renderingPath; }
void SetRenderingPath(RenderingPath path) {
  // "Use the player settings" is a camera's choice, not a setting of its own.
  render::RenderSystem::Get().renderingPath = path == RenderingPath::UsePlayerSettings ? RenderingPath::Forward : path;
}
}  // namespace RenderSettings

// The fields are copied once here: changing them later leaves the settings as they are, and the
// last component to wake wins.
void SceneRenderSettings::Awake() {
  RenderSettings::SetAmbientLight(ambientLight);
  RenderSettings::SetRenderingPath(renderingPath);
}

CANTOSS_TYPE(SceneRenderSettings) {
  t.Base<Component>();
  t.Enum<RenderingPath>({{"UsePlayerSettings", -1}, {"VertexLit", 0}, {"Forward", 1}, {"DeferredLighting", 2}, {"DeferredShading", 3}});
  t.Field("ambientLight", &SceneRenderSettings::ambientLight);
  t.Field("renderingPath", &SceneRenderSettings::renderingPath);
}

}  // namespace cantoss::render
