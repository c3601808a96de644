/*
 * Prints how a flung can travels instead of asserting: one test traces a single throw, the other
 * tabulates launch speeds under tuning from environment variables, each stepping until the stop
 * counter rises or a limit ends the run.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include "TableScene.h"
namespace cantoss::can_tests {
namespace {
class Scratch : public TableSceneTest {};
TEST_F(Scratch, Trace) {
  // The can's up axis points along world +x, across the table, so it rolls along +z.
  can->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()));
  body->isKinematic = false;
  can->Fling(Vector3::forward() * 4.0f);
  for (int f = 0; f < 300; ++f) {
    engine().Step();
    if (f % 10 == 0) { auto p = CanPosition(); auto v = body->velocity(); auto w = body->angularVelocity(); auto up = can->transform().up();
      std::printf("t %.2f p %.2f %.3f %.2f v %.2f %.2f %.2f w %.1f %.1f %.1f up %.2f %.2f %.2f drag %.2f\n", f/60.0f, p.x,p.y,p.z, v.x,v.y,v.z, w.x,w.y,w.z, up.x,up.y,up.z, body->drag); }
    if (stops) break;
  }
}
TEST_F(Scratch, Table) {
  const float D = std::stof(getenv("D")), M = std::stof(getenv("M")), K = std::stof(getenv("K")), F = std::stof(getenv("F"));
  for (auto* s : engine().FindObjectsOfType<CanEntrySlower>()) s->dampPercent = D;
  can->minimumSpeedMagnitude.constantValue = M; can->dragIncrementLinearIncreaseFactor = K;
  for (float p : {0.02f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}) { float v = p * F;
    for (auto* s : engine().FindObjectsOfType<CanEntrySlower>()) s->SetEnabled(true);
    spot->ResetPosition(*can);
    thrower->ProvideCan(can);
    // Three frames, 0.05 s, hold a 0.02 s physics step, which clears the frozen can's leftover
    // speed before the next fling.
    engine().StepFrames(3);
    stops = 0;
    can->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()));
    body->isKinematic = false;
    can->Fling(Vector3::forward() * v);
    float t = 0; bool off = false; float maxv = 0;
    while (t < 20) {
      engine().Step(); t += 1.0f / 60;
      maxv = std::max(maxv, body->velocity().magnitude());
      if (stops > 0) break;
      if (OffTable()) { off = true; break; }
    }
    // Judged by final position alone: z = 5 is past the tapes at 2.5 and 4.25, giving 2.
    int tapes = 0; for (int i = 0; i < kTapeCount; ++i) if (CanPosition().z > TapeZ(i)) ++tapes;
    std::printf("p %.2f v0 %5.2f  t %5.2f  z %6.2f x %5.2f %s tapes %d drag %.2f\n", p, v, t, CanPosition().z, CanPosition().x, off ? "OFF" : (stops ? "stop" : "??"), tapes, body->drag);
  }
}
}
}
