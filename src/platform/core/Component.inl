#pragma once
// Template parts of Component.h.
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {

namespace detail {
inline std::string ShortTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : info.name();
  std::free(demangled);
  auto lt = name.find('<');
  auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}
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
