// libFuzzer target for the scene data of the play facilities: the input is the text of a
// scene file whose objects may carry 2D bodies, colliders and joints, particle systems,
// animators (inline states and transitions), navigation surfaces and scroll deformers.
// Whatever the bytes, loading must not crash, hang or grow without bound; a refused scene
// builds nothing; a loaded one is played for a few frames and poked through the public
// calls, and its particle systems never hold more than their ceiling.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/animator/Animator.h"
#include "platform/deform/BendScrollDeformer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/navmesh/NavMesh.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  SetLogThreshold(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
  Application::SetHeadless(true);
  {
    Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string error = engine.LoadSceneFromJson(text, "fuzz/scene.json");
    if (!error.empty()) {
      if (!engine.objects().empty()) __builtin_trap();
    } else {
      animator::AnimationClip wave;
      wave.length = 0.3f;
      for (int frame = 0; frame < 8; ++frame) {
        for (auto* ps : FindObjectsOfType<particles::ParticleSystem>()) {
          if (frame == 1) ps->Emit(25);
          if (frame == 5) ps->Stop(true, particles::StopBehavior::StopEmittingAndClear);
          if (ps->particleCount() > particles::ParticleSystem::kParticleLimit) __builtin_trap();
        }
        for (auto* a : FindObjectsOfType<animator::Animator>()) {
          for (const auto& t : a->transitions) a->SetTrigger(t.trigger);
          if (frame == 2 && !a->states.empty()) a->CrossFade(a->states.back().name, 0.1f);
          if (frame == 3) a->CrossFadeGesture(wave, 2.0f, 0.05f, 0.05f);
          (void)a->GetCurrentAnimatorStateInfo(0);
        }
        for (auto* rb : FindObjectsOfType<physics2d::Rigidbody2D>()) {
          rb->AddForce(Vector2(3, 1));
          if (frame == 4) rb->MovePosition(rb->position() + Vector2(0.5f, 0));
        }
        for (auto* c : FindObjectsOfType<physics2d::Collider2D>()) (void)c->OverlapPoint(Vector2(0, 0));
        (void)physics2d::Physics2D::OverlapPointAll(Vector2(0.25f, -0.5f));
        navmesh::NavMeshHit hit;
        (void)navmesh::NavMesh::SamplePosition(Vector3(1, 0, 1), 2.0f, hit);
        for (auto* d : FindObjectsOfType<deform::BendScrollDeformer>()) (void)d->DeformPoint(Vector3(0, 1, 0));
        engine.Step();
      }
    }
  }
  Resources::UnloadAll();
  return 0;
}
