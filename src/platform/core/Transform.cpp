/*
 * Stores each node's local position, rotation and scale and derives the world values from them on
 * demand. A local change marks the node and its subtree dirty, and the next world read recomputes
 * the node after its ancestors. World-space setters convert into the parent's space and end in the
 * local setters. The hierarchy functions keep the parent link, the child lists and the scene's
 * root list in step: a node is listed either under its parent or among the roots, and moves by
 * Detach followed by AttachTo.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

namespace platform {

// Copies only the local values. Parent and children are not taken over, so the copy has to be
// attached on its own.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Stopping at a dirty node is sound because UpdateWorld cleans ancestors first, so no clean node
// sits below a dirty one. The stamp therefore rises when a node goes from clean to dirty, not once
// per change above it.
void Transform::MarkWorldDirty() {
  if (worldDirty_) return;  // a dirty node's subtree is dirty already
  worldDirty_ = true;
  ++changeStamp_;
  for (Transform* c : children_.items()) c->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  // Applied right to left: scale, then rotation, then translation.
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied per axis, so it is approximate under rotation. With a parent scaled (2,1,1) and a
    // child turned 90 degrees about z, this gives (2,1,1) although the child's y axis is the one
    // stretched in world_.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = glm::normalize(localRotation_);
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

void Transform::localPosition(const Vector3& v) {
  localPosition_ = v;
  worldDirty_ = false;  // force the stamp and the subtree to be marked
  MarkWorldDirty();
}
void Transform::localRotation(const Quaternion& q) {
  // Normalizing here keeps rounding errors from piling up over repeated Rotate calls.
  localRotation_ = glm::normalize(q);
  worldDirty_ = false;
  MarkWorldDirty();
}
void Transform::localScale(const Vector3& v) {
  localScale_ = v;
  worldDirty_ = false;
  MarkWorldDirty();
}
Vector3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::localEulerAngles(const Vector3& d) { localRotation(math::Euler(d)); }

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(world_[3]);
}

void Transform::position(const Vector3& v) {
  if (parent_) {
    localPosition(Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(v, 1.0f)));
  } else {
    localPosition(v);
  }
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::rotation(const Quaternion& q) {
  if (parent_) {
    // UpdateWorld puts the parent's rotation on the left, so its inverse must also go on the left
    // for the product to come out as q.
    localRotation(glm::inverse(parent_->rotation()) * q);
  } else {
    localRotation(q);
  }
}

Vector3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::eulerAngles(const Vector3& d) { rotation(math::Euler(d)); }

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  rotation(q);
  position(p);
}

Vector3 Transform::forward() const { return rotation() * kVectorForward; }
Vector3 Transform::right() const { return rotation() * kVectorRight; }
Vector3 Transform::up() const { return rotation() * kVectorUp; }
void Transform::forward(const Vector3& direction) { rotation(math::LookRotation(direction)); }

const Matrix4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
// Uses the rotation alone, so scale and position have no effect and the vector keeps its length.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // A local delta is turned but not scaled: (0,0,1) moves the object one world unit even if its
  // scale is 2.
  position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion r = math::Euler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes; the right-hand product below turns about
    // the object's own axes.
    rotation(r * rotation());
  } else {
    localRotation(localRotation_ * r);
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  // A point closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(d, d) < 1e-12f) return;
  rotation(math::LookRotation(d, worldUp));
}

// ---- hierarchy ----

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_.items()[static_cast<size_t>(index)];
}

// Walks one name per level: "a/b" takes the first child named a, then its first child named b.
// There is no backtracking, so if two children are named a and only the second has a b, the result
// is nullptr. The path starts below this node, whose own name is not part of it.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : current->children_.items())
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

// A node counts as a child of itself, which lets SetParent refuse both itself and its descendants
// as the new parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) return parent_->children_.Find(this);
  Scene* s = gameObject()->scene();
  return s ? s->RootIndex(gameObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
  detail::StructureChanged();
  if (parent_) {
    auto& v = parent_->children_;
    // Erasing first means the index counts places without this node: moving A to 1 in A, B, C
    // gives B, A, C.
    v.Erase(this);
    // Insert reads a negative index as "at the end", so it is raised to 0 to put the child first.
    v.Insert(this, std::max(index, 0));
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
    s->AddRoot(gameObject(), index);
  }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Any index past the end appends, so a huge one stands for last.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  // Works on a copy, because each SetParent removes an entry from children_.
  auto kids = children_.items();
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

std::string Transform::GetPath() const {
  std::vector<const Transform*> chain;
  // Collected from this node up to the root, then joined in reverse so that the root's name comes
  // first.
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->gameObject()->name;
  }
  return path;
}

// A root is removed from the list of the scene it belongs to now, so this has to run before the
// object moves to another scene.
void Transform::Detach() {
  detail::StructureChanged();
  if (parent_) {
    parent_->children_.Erase(this);
    parent_ = nullptr;
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
  }
}

// Expects a detached node and does not touch the world values; SetParent marks them dirty
// afterwards.
void Transform::AttachTo(Transform* newParent, int index) {
  detail::StructureChanged();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.Insert(this, index);
  } else if (Scene* s = gameObject()->scene()) {
    s->AddRoot(gameObject(), index);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before Detach: a dirty node recomputed without its parent would yield its local values
  // instead.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Detach();
  GameObject* go = gameObject();
  Runtime* rt = Runtime::Current();
  if (newParent && newParent->gameObject()->scene() != go->scene() && rt) {
    rt->MoveToScene(go, newParent->gameObject()->scene());
  }
  AttachTo(newParent, -1);
  if (worldPositionStays) {
    if (newParent) {
      Quaternion pr = newParent->rotation();
      Vector3 ps = newParent->lossyScale();
      // The fields are written directly rather than through the setters, so the subtree is marked
      // once at the end and not three times.
      localRotation_ = glm::normalize(glm::inverse(pr) * wr);
      localPosition_ = Vector3(glm::inverse(newParent->localToWorldMatrix()) * Vector4(wp, 1.0f));
      // Undoes the per-axis product in UpdateWorld: world scale 4 under a parent of 2 gives local
      // 2. On an axis where the parent's scale is 0 the division is skipped and the old world
      // scale is used.
      localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local values are kept, since the new parent changes the world values.
  // Clearing the flag first stops MarkWorldDirty from returning early.
  worldDirty_ = false;
  MarkWorldDirty();
  go->RefreshActiveInTree();
}

}  // namespace platform
