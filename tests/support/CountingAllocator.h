#pragma once
// Replaces the program's global operator new and delete with ones that count allocations, so a
// test or benchmark can check that a frame allocates nothing. Include it in exactly one source
// file of a program: it defines the replacements.
#include <atomic>
#include <cstdlib>
#include <new>

namespace counting {
inline std::atomic<long> g_allocations{0};
}  // namespace counting

// Out of line, so the compiler pairs no inlined call with the wrong release.
__attribute__((noinline)) void* operator new(size_t size) {
  ++counting::g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The no-throw form too (temporary buffers use it), so every release pairs with our own.
__attribute__((noinline)) void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++counting::g_allocations;
  return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
