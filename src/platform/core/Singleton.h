#pragma once
// The three rules by which a component keeps a unique static `Instance`.
#include "platform/core/GameObject.h"

namespace platform {

// "The first one created keeps the slot": true when `self` took the empty slot.
template <class T>
bool KeepFirstInstance(Ref<T>& slot, T* self) {
  if (slot && slot.get() != self) return false;
  slot = self;
  return true;
}

// "Every new one takes the slot".
template <class T>
void TakeInstance(Ref<T>& slot, T* self) {
  slot = self;
}

// "The survivor keeps the first; later copies remove themselves": the first one is marked to
// survive scene loads; a later one destroys its own object and returns false.
template <class T>
bool KeepSurvivingInstance(Ref<T>& slot, T* self) {
  if (slot && slot.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  slot = self;
  DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace platform
