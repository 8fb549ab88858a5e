/*
 * Lays out an island's ring of fence posts and switches their edges on and off. Start and
 * OnRebuildFence both settle the scale and offset first and then call InstantiateCircle, which
 * derives the radius, post count and spacing from them. Rebuilding and toggling are coroutines
 * that act on whatever posts are children of the fence node once their delay ends. The two small
 * collider components react to tagged contacts by deactivating their own objects.
 */
#include "islands/IslandFence.h"

#include "animals/BaseAnimal.h"
#include "islands/IslandBase.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using platform::Vector3;

namespace {
constexpr const char* kPostTemplate = "Fence";
constexpr float kRebuildDelay = 2.0f;
}  // namespace

void IslandFence::Start() {
  postTemplate = platform::Templates::Find(kPostTemplate);
  if (island) {
    _islandScale = island->IslandScale;
    transform()->localScale(Vector3(_islandScale));
    // Keeps the unscaled offset before the next line multiplies it; rebuilds start from this copy,
    // so scales do not compound.
    fOffset = fence_offset;
    fence_offset = fence_offset * _islandScale;
  }
  InstantiateCircle();
}

void IslandFence::InstantiateCircle() {
  // At scale 2 with an unscaled offset of 1, fence_offset is 2: the radius is 12, there are 144
  // posts 2.5 degrees apart, and they stand 15 from the centre.
  radius = (fence_offset + 10.0f) * _islandScale * 0.5f;
  pieceCount = static_cast<int>(radius * 12.0f);
  // Also keeps a count of zero from reaching the division below.
  if (pieceCount <= 0 || !postTemplate) return;
  platform::Transform* self = transform();
  const Vector3 centre = self->position();
  const float distance = fence_offset + 1.0f + radius;
  const float step = 360.0f / static_cast<float>(pieceCount);
  for (int i = 0; i < pieceCount; ++i) {
    const platform::Quaternion rotation = platform::math::Euler(0.0f, step * static_cast<float>(i), 0.0f);
    platform::GameObject* post =
        platform::Instantiate(postTemplate.get(), centre + rotation * platform::kVectorForward * distance, rotation, self);
    // As a trigger the box reports overlaps without physically blocking anything.
    if (auto* box = post->GetComponent<platform::BoxCollider>()) box->isTrigger(true);
  }
}

void IslandFence::RebuildFence() { StartCoroutine(OnRebuildFence()); }

platform::Coroutine IslandFence::OnRebuildFence() {
  co_await platform::WaitForSeconds{kRebuildDelay};
  platform::Transform* self = transform();
  // Gone at once, so the new ring is the fence node's only children from here on.
  for (int i = self->childCount() - 1; i >= 0; --i) platform::DestroyImmediate(self->GetChild(i)->gameObject());
  if (island) _islandScale = island->IslandScale;
  fence_offset = _islandScale * fOffset;
  InstantiateCircle();
}

void IslandFence::OnToggleFallOff(bool isOn, float duration) { StartCoroutine(ToggleFallOffRoutine(isOn, duration)); }

platform::Coroutine IslandFence::ToggleFallOffRoutine(bool isOn, float duration) {
  co_await platform::WaitForSeconds{duration};
  platform::Transform* self = transform();
  // Covers the posts present when the wait ends; a ring built later starts in the template's own
  // state.
  for (int i = 0; i < self->childCount(); ++i) {
    platform::Transform* post = self->GetChild(i);
    if (post && post->childCount() > 0) post->GetChild(0)->gameObject()->SetActive(isOn);
  }
}

void IslandFence::WriteState(platform::Json& out) const {
  out["island"] = platform::PathOf(island.get());
  out["radius"] = radius;
  out["fence_offset"] = fence_offset;
  out["fOffset"] = fOffset;
  out["_islandScale"] = _islandScale;
  out["pieceCount"] = pieceCount;
}

void FallOffCollider::OnTriggerEnter(platform::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("FallOff")) return;
  platform::Transform* parent = transform()->parent();
  if (BaseAnimal* animal = parent ? parent->gameObject()->GetComponent<BaseAnimal>() : nullptr) animal->OnFallOff();
  // Runs even when the parent is no BaseAnimal. Once inactive, the sensor reports no further edges
  // until it is activated again.
  gameObject()->SetActive(false);
}

void FenceCollider::OnTriggerEnter(platform::Collider* other) {
  if (!other) return;
  platform::GameObject* go = other->gameObject();
  if (go->CompareTag("Fence") || go->CompareTag("Ground")) gameObject()->SetActive(false);
}

}  // namespace game
