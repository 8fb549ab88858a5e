#pragma once
// Lists that a system walks every frame, with constant-time add and remove that keep the order
// the items were added in (draw order and call order are observable). Each item carries its
// index; a removal leaves a hole that the next Compact closes, in one pass, once per frame.
// A walk over the list while items come and go sees holes as nullptr and picks up new items
// at the end.
#include <cstddef>
#include <vector>

namespace platform {

// Where an item sits in its SlotList (-1: not listed). A copy of the item starts unlisted.
struct ListSlot {
  int index = -1;
  ListSlot() = default;
  ListSlot(const ListSlot&) {}
  ListSlot& operator=(const ListSlot&) { return *this; }
  bool listed() const { return index >= 0; }
};

template <class T>
class SlotList {
 public:
  void Add(T* item, ListSlot& slot) {
    if (slot.index >= 0) return;
    slot.index = static_cast<int>(items_.size());
    items_.push_back(item);
  }

  void Remove(const T* item, ListSlot& slot) {
    if (slot.index < 0) return;
    const auto i = static_cast<size_t>(slot.index);
    if (i < items_.size() && items_[i] == item) items_[i] = nullptr;
    slot.index = -1;
    holes_ = true;
  }

  // Closes the holes; `slot` names the member that holds an item's ListSlot.
  template <class U>
  void Compact(ListSlot U::*slot) {
    if (!holes_) return;
    size_t w = 0;
    for (T* item : items_) {
      if (!item) continue;
      (item->*slot).index = static_cast<int>(w);
      items_[w++] = item;
    }
    items_.resize(w);
    holes_ = false;
  }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](size_t i) const { return items_[i]; }
  // Includes the holes (nullptr) until the next Compact.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
  bool holes_ = false;
};

}  // namespace platform

namespace platform {

// An ordered list whose order is part of what it means (children, scene roots): inserts go at
// any place, a removal leaves a hole that the next read closes in one pass, so removing many
// items in one frame costs one pass instead of a search and a shift each. `Index::Of(item)` is
// the item's own record of where it sits.
template <class T, class Index>
class OrderedList {
 public:
  const std::vector<T*>& items() const {
    Close();
    return items_;
  }
  size_t size() const { return items().size(); }

  // Puts `item` at `at` (negative or past the end: at the end).
  void Insert(T* item, int at) {
    Close();
    if (at < 0 || at >= static_cast<int>(items_.size())) {
      Index::Of(item) = static_cast<int>(items_.size());
      items_.push_back(item);
      return;
    }
    items_.insert(items_.begin() + at, item);
    Renumber(static_cast<size_t>(at));
  }

  void Erase(T* item) {
    const int i = Index::Of(item);
    Index::Of(item) = -1;
    if (i >= 0 && static_cast<size_t>(i) < items_.size() && items_[static_cast<size_t>(i)] == item) {
      items_[static_cast<size_t>(i)] = nullptr;
      holes_ = true;
      return;
    }
    for (T*& slot : items_)  // not where it said it was: it is not listed here, or only by mistake
      if (slot == item) {
        slot = nullptr;
        holes_ = true;
      }
  }

  // Where `item` sits, or -1.
  int Find(const T* item) const {
    Close();
    const int i = Index::Of(const_cast<T*>(item));
    return i >= 0 && static_cast<size_t>(i) < items_.size() && items_[static_cast<size_t>(i)] == item ? i : -1;
  }

 private:
  void Close() const {
    if (!holes_) return;
    size_t w = 0;
    for (T* item : items_)
      if (item) items_[w++] = item;
    items_.resize(w);
    holes_ = false;
    Renumber(0);
  }
  void Renumber(size_t from) const {
    for (size_t i = from; i < items_.size(); ++i) Index::Of(items_[i]) = static_cast<int>(i);
  }

  mutable std::vector<T*> items_;
  mutable bool holes_ = false;
};

}  // namespace platform
