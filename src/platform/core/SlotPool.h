#pragma once
// Index slots for module worlds that keep their entries in a vector and reuse freed indices.
#include <vector>

namespace platform {

// A free slot of `entries` (reused from `free` when there is one), reset to a fresh entry.
template <class Entry>
int TakeSlot(std::vector<Entry>& entries, std::vector<int>& free) {
  int slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<int>(entries.size());
    entries.emplace_back();
  }
  entries[slot] = Entry{};
  return slot;
}

}  // namespace platform
