#pragma once
// Template parts of Component.h.
#include <typeinfo>

namespace platform {

namespace detail {
// The demangled class name without its namespaces. Out of line, so headers need no demangler.
std::string ShortTypeName(const std::type_info& info);
}  // namespace detail

template <class T>
const Component::TypeInfo* Component::TypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = detail::ShortTypeName(typeid(T));
    // A class that does not override a call inherits Component's, whose pointer type names
    // Component as its class.
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    if constexpr (std::is_copy_constructible_v<T>) {
      t.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    return t;
  }();
  return &info;
}

}  // namespace platform
