#pragma once
// The can scene both physics benchmarks play: the same table, can, tapes, revive volume,
// throws and stop test, once on our engine (physics3d_can_scene.cpp) and once written
// straight on Bullet (physics3d_bullet_baseline.cpp), so the two can be compared frame for
// frame. Metres, seconds, kilograms; the table runs along +z from the can's start.
#include <cstdint>

namespace can_scene {

// Table: a 2 x 0.1 x 12 m box whose top is at y = 0, from z = -1 to z = 11.
constexpr float kTableCenter[3] = {0.0f, -0.05f, 5.0f};
constexpr float kTableSize[3] = {2.0f, 0.1f, 12.0f};

// The can, standing at the start point.
constexpr float kCanRadius = 0.05f;
constexpr float kCanHeight = 0.12f;
constexpr float kCanMass = 0.3f;
constexpr float kCanStart[3] = {0.0f, 0.06f, 0.0f};

// Six tapes across the table, each with a 1 cm entry trigger (the slower) and a slot volume
// just past it.
constexpr int kTapes = 6;
constexpr float kFirstTapeZ = 1.5f;
constexpr float kTapeSpacing = 0.7f;
constexpr float kEntrySize[3] = {2.0f, 0.05f, 0.01f};
constexpr float kEntryY = 0.025f;
constexpr float kSlotSize[3] = {2.0f, 0.2f, 0.5f};
constexpr float kSlotY = 0.1f;
constexpr float kSlotOffsetZ = 0.3f;  // slot centre past the entry
constexpr float kTapeDamp = 0.5f;     // added to both drags on entry

// Revive volume under the table.
constexpr float kReviveCenter[3] = {0.0f, -3.0f, 5.0f};
constexpr float kReviveSize[3] = {20.0f, 1.0f, 30.0f};

// Stop test of the can.
constexpr float kMinimumSpeed = 0.3f;         // m/s
constexpr float kDragIncrement = 2.0f;        // drag per second while slow
constexpr float kGraceTime = 1.0f;            // s after a throw
constexpr float kReviveWaitTime = 0.85f;      // s from the stop to the next throw
constexpr float kSleepThreshold = 0.005f;     // m^2/s^2 per kg
constexpr float kTimeToSleep = 0.2f;          // s

constexpr int kThrows = 20;
constexpr float kMinSpeed = 2.0f, kMaxSpeed = 6.0f, kMaxYaw = 10.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kMaxFrames = 60 * 60 * 10;       // a safety stop

// The throws, from a fixed seed (xorshift32), so both benchmarks play the same ones.
struct Throws {
  uint32_t state = 0x9E3779B9u;
  float Next01() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  // Speed in m/s, yaw in degrees about up (a positive yaw turns +z towards +x).
  void Next(float& speed, float& yawDegrees) {
    speed = kMinSpeed + (kMaxSpeed - kMinSpeed) * Next01();
    yawDegrees = -kMaxYaw + 2 * kMaxYaw * Next01();
  }
};

}  // namespace can_scene
