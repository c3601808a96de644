#pragma once
// One named pool of copies of an object template, and the names and interface around it.
//
// A copy is free when it is not active in the hierarchy (switched off itself, or under a
// switched-off parent). Copies are handed out in creation order, the pool grows by one
// copy per request that finds none free when shouldExpand is set, and it never shrinks:
// copies belong to the pool and are never destroyed by it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "services/EnumUtils.h"

namespace cantoss {

// Pool names known to code; a request by member uses the member's name as the pool name.
enum class ObjectPoolItems { LandEffect = 0, LoopAudioSource = 1, DeadEffect = 2 };

template <>
struct EnumInfo<ObjectPoolItems> {
  static std::span<const EnumMember<ObjectPoolItems>> Members() {
    static const EnumMember<ObjectPoolItems> m[] = {{ObjectPoolItems::LandEffect, "LandEffect", {}},
                                                    {ObjectPoolItems::LoopAudioSource, "LoopAudioSource", {}},
                                                    {ObjectPoolItems::DeadEffect, "DeadEffect", {}}};
    return m;
  }
};

// The member's name; the number as text for a value that names no member.
std::string PoolName(ObjectPoolItems item);

// Data objects that can have a pool made for them at run time (ObjectPooler::AddPoolItems).
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual Template* GetTemplate() = 0;
  virtual const std::string& name() const = 0;
  virtual void SetName(std::string name) = 0;
  // Runs on every new copy, right after it is made and while it is still switched off.
  virtual void Init(GameObject& obj) = 0;
};

// The most copies one fill makes, whatever scene data asks for (a pool may still grow past
// it one request at a time). Authored pools hold a few dozen.
inline constexpr int32_t kMaxCopiesPerFill = 10000;

struct PoolItem {
  using CantossSerializable = void;

  // The pool's name, the key for requests.
  std::string itemName;
  // What each copy is made from.
  Ref<Template> objectToPool;
  // Copies made when the pool is filled.
  int32_t amountToPool = 0;
  // Whether a request that finds no free copy makes a new one.
  bool shouldExpand = false;
  // The copies made so far, in creation order.
  std::vector<Ref<GameObject>> _pool;
  // Runs on every new copy right after it is made; may be empty.
  std::function<void(GameObject&)> InstanceInitCallback;
  // Set for pools made at run time, whose template is switched off: their copies are made
  // switched off, so that nothing of them wakes before it is first handed out.
  bool _templateSwitchedOff = false;

  // Makes amountToPool copies (at most kMaxCopiesPerFill), each initialised and switched off.
  void PopulatePool();
  // The first free copy, switched to activeState; else a new copy when the pool may grow;
  // else nullptr.
  GameObject* GetObject(bool activeState);
  // Switches off every copy that is active in the hierarchy.
  void DisableAll();
  int32_t Count() const { return static_cast<int32_t>(_pool.size()); }

 private:
  GameObject* MakeCopy();
};

}  // namespace cantoss
