#pragma once
// Template parts of Component.h.
#include <cstdint>
#include <typeinfo>

namespace platform {

namespace detail {
// Per queried class T: for each component class id, 0 not asked yet, 1 is a T, 2 is not.
template <class T>
inline constinit std::vector<uint8_t> g_isA;
}  // namespace detail

template <class T>
constexpr Component::TypeInfo Component::MakeTypeInfo() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
  TypeInfo t;
  t.rtti = &typeid(T);
  // A class that does not override a call inherits Component's, whose pointer type names
  // Component as its class.
  t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  t.hasTriggerEnter = !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)>;
  t.hasTriggerStay = !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>;
  t.hasTriggerExit = !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;
  if constexpr (std::is_copy_constructible_v<T>) {
    t.clone = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  return t;
}

template <class T>
bool Component::IsA(const TypeInfo* type, const Component* sample) {
  static_assert(std::is_base_of_v<Component, T>, "lookups are by component class");
  if (type == TypeOf<T>()) return true;
  if constexpr (std::is_final_v<T>) {
    return false;
  } else {
    const std::vector<uint8_t>& answers = detail::g_isA<T>;
    if (type->id < answers.size() && answers[type->id]) return answers[type->id] == 1;
    return LearnIsA<T>(type, sample);
  }
}

template <class T>
bool Component::LearnIsA(const TypeInfo* type, const Component* sample) {
  std::vector<uint8_t>& answers = detail::g_isA<T>;
  if (answers.size() <= type->id) answers.resize(type->id + 1, 0);
  const bool yes = dynamic_cast<const T*>(sample) != nullptr;
  answers[type->id] = yes ? 1 : 2;
  return yes;
}

}  // namespace platform
