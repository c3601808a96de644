#pragma once
// The tween runner: the engine system that owns every tween of the running engine and
// plays them in the OnAfterRoutines phase. Private to the tween module and its tests;
// game code goes through Tween.h.
//
// Storage. Tweens live in fixed chunks of nodes that never move, so a node stays put while
// callbacks create other tweens. A killed node keeps its slot until the end of the current
// (or next) update, so a callback can never see its slot reused under it; every jump or
// kill bumps the node's version, and an update in progress stops touching a node whose
// version changed under a callback. The per-frame pass allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/tween/Tween.h"

namespace cantoss {
class Engine;
}

namespace cantoss::tween {

namespace detail {

inline constexpr uint32_t kNoNode = 0xFFFFFFFFu;

// Seconds. Frame times are floats summed into doubles: a position this close short of a
// due time counts as at it, so a 0.35 s tween ends on the 21st frame of 1/60 s whatever
// the rounding.
inline constexpr double kTimeEpsilon = 1e-5;

enum class NodeKind : uint8_t { Tweener, Sequence, Call };

// One entry of a sequence's timeline: a tween, or a callback (node == kNoNode).
struct SequenceItem {
  uint32_t node = kNoNode;
  double start = 0;  // seconds from the start of the timeline
  double span = 0;   // the tween's delay plus all its loops
  std::function<void()> callback;
};

// Which optional callbacks a node has, so the per-frame pass tests a bit, not a function.
enum CallbackBit : uint8_t {
  kOnStart = 1 << 0,
  kOnUpdate = 1 << 1,
  kOnStepComplete = 1 << 2,
  kOnComplete = 1 << 3,
  kCall = 1 << 4,
};

// What a node needs when something happens rather than every frame; kept apart so the
// per-frame pass walks fewer cache lines.
struct NodeExtra {
  Getter get;

  // --- sequences ---
  std::vector<SequenceItem> items;  // by start, in the order added at equal starts
  double lastTweenStart = 0;        // where Join puts the next tween
  double seqPosition = -1;          // where its children stand; -1: before the start
  int64_t seqLoop = 0;              // the loop seqPosition belongs to

  EaseCurve curve;
  std::function<void()> call;  // the delayed call's function
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::string id;
};

// Laid out for the per-frame pass: what it reads comes first, in as few cache lines as
// the fields allow.
struct Node {
  uint32_t serial = 0;        // what the handles of this tween hold; 0: a free slot
  uint32_t version = 0;       // bumped by jumps and kills
  uint32_t parent = kNoNode;  // the sequence driving it
  NodeKind kind = NodeKind::Tweener;
  ValueKind valueKind = ValueKind::Float;
  Shape shape = Shape::To;
  Builtin builtin = Builtin::None;
  Ease::Type ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  uint8_t callbacks = 0;     // CallbackBit
  bool killed = false;
  bool paused = false;
  bool completed = false;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  bool initialized = false;  // start value read
  bool playStarted = false;  // OnStart fired since the last (re)start
  bool reached = false;      // moved at least once
  bool hasCurve = false;
  bool completing = false;   // inside Complete: a callback's Complete of it does nothing
  int32_t loops = 1;         // -1: without end
  int32_t vibrato = 10;
  float easeParam = -1;      // Back overshoot / Elastic amplitude; < 0: the ease's default
  float easePeriod = 0;
  float elasticity = 1;
  float timeScale = 1;
  // Rotations: the arc from start to end, fixed when the start is read, so a frame costs
  // one sincos: its angle in radians, 1 / sin(angle) (0: too short an arc, lerp instead),
  // cos(angle) / sin(angle), and -1 when the end's sign is flipped to take the shorter way.
  float arcAngle = 0;
  float arcInvSin = 0;
  float arcCot = 0;
  float arcSign = 1;
  int64_t stopLoop = -1;     // infinite loops ended by Complete: loops counted as this
  int64_t skipFrame = -1;    // the frame it (re)began in: it does not advance in it
  double delay = 0;
  double duration = 0;       // one loop; a sequence: its timeline
  double elapsed = 0;        // position: seconds since it began, its delay included
  // The loop the last position fell in, so that staying in it costs no division.
  mutable int64_t cachedLoop = -1;
  mutable double cachedLoopStart = 0;
  cantoss::detail::HandleId target;
  Value start, end;
  Value input;  // the end (or strength, or offset) it was given
  Setter set;
  NodeExtra* x = nullptr;  // the rest, beside it; fixed for the life of the slot
};

}  // namespace detail

class TweenRunner final : public EngineSystem {
 public:
  TweenRunner();
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The running engine's runner; nullptr when none has been made (or no engine runs).
  static TweenRunner* Current();
  // Made on first use; requires a running engine.
  static TweenRunner& Get();

  void OnAfterRoutines() override;
  void OnSceneUnloading() override;

  // --- used by the handles ---
  detail::Node* Resolve(const Tween& t);
  Tween CreateTweener(detail::TweenerSetup&& setup);
  Tween CreateCall(float delay, std::function<void()> fn, bool ignoreTimeScale);
  Sequence CreateSequence();

  void Play(detail::Node& n);
  void Pause(detail::Node& n);
  void Restart(detail::Node& n, bool includeDelay);
  void Rewind(detail::Node& n);
  void Complete(detail::Node& n);
  void Kill(detail::Node& n, bool complete);
  void Goto(detail::Node& n, double seconds, bool andPlay);

  // at < 0: append; join: at the last tween's start.
  void Add(const Tween& sequence, const Tween& child, double at, bool join);
  void AddInterval(const Tween& sequence, double seconds);
  void AddCallback(const Tween& sequence, double at, std::function<void()> fn);

  // Runs op on every live top-level tween that pred accepts, in creation order; returns
  // how many it ran on.
  int ForEach(const std::function<bool(const detail::Node&)>& pred, const std::function<void(detail::Node&)>& op);
  bool IsPlaying(const detail::Node& n) const;
  int ActiveCount() const;
  // Seconds of play after the delay, and loops finished so far.
  double PlayTime(const detail::Node& n) const;
  int64_t FinishedLoops(const detail::Node& n) const;

 private:
  struct Locus {
    int64_t loop;
    double local;  // 0..duration within the loop
    bool backward;
    bool done;
  };

  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  // Nodes never move: a chunk is made whole and kept for the life of the runner.
  struct Chunk {
    detail::Node nodes[kChunkSize];
    detail::NodeExtra extras[kChunkSize];
    Chunk() {
      for (uint32_t i = 0; i < kChunkSize; ++i) nodes[i].x = &extras[i];
    }
  };
  detail::Node& At(uint32_t index) { return _chunks[index >> kChunkBits]->nodes[index & (kChunkSize - 1)]; }
  const detail::Node& At(uint32_t index) const { return _chunks[index >> kChunkBits]->nodes[index & (kChunkSize - 1)]; }
  uint32_t Allocate(detail::NodeKind kind);
  void Free(uint32_t index);
  void Compact();
  void Insert(detail::Node& seq, detail::SequenceItem&& item);
  int64_t Frame() const;

  bool TargetAlive(const detail::Node& n) const;
  bool Survives(const detail::Node& n) const;
  void KillNode(detail::Node& n);

  int64_t EffectiveLoops(const detail::Node& n) const;  // -1: without end
  Locus Locate(const detail::Node& n, double play) const;
  int64_t Finished(const detail::Node& n, const Locus& at) const;

  // Moves n to position e (seconds since it began, delay included). fire: callbacks that
  // play would run fire; otherwise a silent jump. False when a callback changed n (its
  // version moved): the caller stops touching it.
  bool Render(detail::Node& n, double e, bool fire);
  bool RenderTweener(detail::Node& n, double e, bool fire);
  bool RenderSequence(detail::Node& s, double e, bool fire);
  bool MoveChildren(detail::Node& s, double from, double to, bool fire);
  double TimelinePosition(const detail::Node& s, const Locus& at) const;

  void Initialize(detail::Node& n);
  void Apply(detail::Node& n, double ratio);
  double EaseRatio(const detail::Node& n, double ratio) const;
  bool Fire(detail::Node& n, std::function<void()> detail::NodeExtra::*slot, uint8_t bit, uint32_t version);
  // The target of n, or nullptr (none, or destroyed: `alive` says which).
  Object* TargetOf(const detail::Node& n, bool& alive) const;

  Engine* _engine;
  std::vector<std::unique_ptr<Chunk>> _chunks;
  uint32_t _size = 0;            // slots handed out so far
  std::vector<uint32_t> _free;   // slots to reuse
  std::vector<uint32_t> _active; // top-level tweens in creation order (killed ones until compacted)
  std::vector<uint32_t> _freeing; // Compact's list of killed tweens
  bool _updating = false;
  bool _needsCompact = false;  // a tween was killed or joined a sequence
  // The target the update loop has just resolved for the node it is playing; forgotten
  // before any callback runs (a callback may change anything).
  const detail::Node* _resolvedFor = nullptr;
  Object* _resolvedTarget = nullptr;
};

}  // namespace cantoss::tween
