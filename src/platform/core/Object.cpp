/*
 * Gives each object its id and handle, and holds the global clone context in which references
 * register while a hierarchy is copied.
 */
#include "platform/core/Object.h"

#include "platform/core/CloneContext.h"

namespace platform {

namespace {
int64_t g_nextId = 1;
detail::CloneContext* g_cloneContext = nullptr;
}  // namespace

namespace detail {
CloneContext* ActiveCloneContext() { return g_cloneContext; }
void SetActiveCloneContext(CloneContext* context) { g_cloneContext = context; }
void TrackClonedRef(RefBase* ref) {
  if (g_cloneContext) g_cloneContext->refs.insert(ref);
}
// Called by ~RefBase, so a temporary reference that dies mid-copy leaves no dangling pointer in
// the set.
void ForgetClonedRef(RefBase* ref) {
  if (g_cloneContext) g_cloneContext->refs.erase(ref);
}
}  // namespace detail

Object::Object() : id_(g_nextId++), handle_(std::make_shared<detail::Handle>()) { handle_->target = this; }

Object::Object(const Object&) : Object() {}

Object::~Object() { handle_->target = nullptr; }

}  // namespace platform
