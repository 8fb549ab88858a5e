#pragma once
// Where a module keeps its system of the current runtime: found once, then cached until the
// runtime changes or the system goes (tests make a new runtime per test).
#include "platform/core/Runtime.h"

namespace platform {

template <class T>
class SystemSlot {
 public:
  // The current runtime's system, or nullptr (never adds one).
  T* Find() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == runtime_ && system_) return system_;
    system_ = rt->GetSystem<T>();
    runtime_ = system_ ? rt : nullptr;
    return system_;
  }
  // The current runtime's system, added at `order` on first use.
  T* Get(int order) {
    if (T* s = Find()) return s;
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    system_ = rt->AddSystem<T>(order);
    runtime_ = rt;
    return system_;
  }
  // Called by the system's destructor.
  void Forget(const T* s) {
    if (system_ == s) system_ = nullptr, runtime_ = nullptr;
  }

 private:
  Runtime* runtime_ = nullptr;
  T* system_ = nullptr;
};

}  // namespace platform
