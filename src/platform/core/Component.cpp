/*
 * Holds what components share: their enabled state, their tie to a game object and the coroutines
 * they own. Changes are passed on to the current Runtime, which refreshes the component or runs
 * its coroutines through the scheduler; without a runtime no coroutine is started or stopped.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/CoroutineScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace platform {

std::string detail::ShortTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : info.name();
  // The demangled name is allocated with malloc, so it is freed here; free accepts null when
  // demangling failed.
  std::free(demangled);
  auto lt = name.find('<');
  // Looks for "::" only before the first "<", so "a::Pool<b::Item>" becomes "Pool<b::Item>" and is
  // not cut inside its argument.
  auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

// Of its own members only `enabled_` is copied, so a copy does not take over the original's game
// object or coroutines.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::ClassName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->tag == tag; }

void Component::enabled(bool value) {
  // Setting the same value again does nothing, so the runtime is refreshed only on a real change.
  if (enabled_ == value) return;
  enabled_ = value;
  if (Runtime* rt = Runtime::Current(); rt && gameObject_) rt->RefreshComponent(this);
}

Coroutine Component::StartCoroutine(Coroutine routine) {
  Runtime* rt = Runtime::Current();
  if (!routine || !rt) return routine;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warning("Coroutine couldn't be started because the game object '" +
                 (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive");
    return routine;
  }
  const auto& state = routine.State();
  // A finished or already scheduled routine is returned as it is, so it is not listed or started
  // twice.
  if (state->done || state->scheduled) return routine;
  coroutines_.push_back(state);
  rt->scheduler().Start(state, this);
  return routine;
}

void Component::StopCoroutine(const Coroutine& routine) {
  // A routine started by another component is left running.
  if (Runtime* rt = Runtime::Current(); rt && routine && routine.State()->owner == this)
    rt->scheduler().Stop(routine.State());
}

void Component::StopAllCoroutines() {
  if (Runtime* rt = Runtime::Current(); rt && !coroutines_.empty()) rt->scheduler().StopAll(this);
}

}  // namespace platform
