#pragma once
// Position, rotation and scale of a game object within the parent/child hierarchy.
// Child order is stable (insertion order, changed only by the sibling calls) and is the
// hierarchy order everything else iterates in. World values are cached and recomputed lazily
// after a change anywhere above.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);  // copies the local pose only

  // ---- local pose ----
  const Vector3& localPosition() const { return localPosition_; }
  void localPosition(const Vector3& v);
  const Quaternion& localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void localScale(const Vector3& v);
  Vector3 localEulerAngles() const;
  void localEulerAngles(const Vector3& degrees);

  // ---- world pose ----
  Vector3 position() const;
  void position(const Vector3& v);
  Quaternion rotation() const;
  void rotation(const Quaternion& q);
  // Degrees, applied as Z, then X, then Y (yaw last).
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  // Turns the object so that forward points along `direction`.
  void forward(const Vector3& direction);

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kVectorUp);

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  // With `worldPositionStays` the world pose is kept and the local pose recomputed; without it
  // the local pose is kept. nullptr makes the object a root of its scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // In hierarchy order. A loop over it that removes children at once (DestroyImmediate,
  // SetParent) sees each removed one as nullptr; Destroy waits for the end of the frame.
  const std::vector<Transform*>& children() const { return children_.items(); }
  // A direct child by name, or a path of names separated by "/" ("Body/Head").
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  void DetachChildren();
  // "Root/Child/Grandchild".
  std::string GetPath() const;

  // Grows every time the world pose may have changed (own change or one above); backends
  // compare it with what they pushed last.
  uint64_t changeStamp() const {
    UpdateWorld();  // a clean node bumps its stamp on the next change
    return changeStamp_;
  }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Scene;
  struct SiblingSlot {
    static int& Of(Transform* t) { return t->siblingIndex_; }
  };
  void MarkWorldDirty();
  void UpdateWorld() const;
  void AttachTo(Transform* newParent, int index);
  void Detach();

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};

  Transform* parent_ = nullptr;
  OrderedList<Transform, SiblingSlot> children_;
  int siblingIndex_ = -1;  // in the parent's children, or in the scene's roots

  mutable bool worldDirty_ = true;
  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 worldScale_{1.0f};
  uint64_t changeStamp_ = 1;
};

}  // namespace platform
