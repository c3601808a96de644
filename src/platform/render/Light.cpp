/*
 * Puts a light on the render system's list when it is enabled, takes it off when disabled, and
 * registers its fields for scene data.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/render/RenderSystem.h"

namespace cantoss::render {

void Light::OnEnable() { render::RenderSystem::Get().Add(*this); }

void Light::OnDisable() {
  // With no current engine or no render system there is no list to leave.
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* s = e->FindSystem<render::RenderSystem>()) s->Remove(*this);
  }
}

CANTOSS_TYPE(Light) {
  t.Base<Component>();
  t.Enum<LightType>({{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
  t.Field("lightType", &Light::type);  // "type" names the component in scene data
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
}

}  // namespace cantoss::render
