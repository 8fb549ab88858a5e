// Island decorations: generation on a piece, transfer onto the main island, spacing test.
#include "animals/FXManager.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/render/Renderer.h"

namespace game {

using platform::Transform;
using platform::Vector3;

namespace {
constexpr int kMaxPicks = 50;
constexpr int kPieceDraws = 50;
constexpr int kMainDraws = 100;
constexpr float kMinSpacing = 4.0f;

// A template's size: the half-diagonal of its mesh's own bounds. A template without a mesh
// has no size to budget, so it never fits.
float TemplateSize(const Transform* decoration) {
  const auto* r = decoration->gameObject()->GetComponentInChildren<platform::MeshRenderer>(true);
  if (!r || !r->mesh) return -1.0f;
  return glm::length(r->mesh->bounds().extents());
}

Vector3 DrawAround(const Vector3& centre, float radius) {
  const platform::Vector2 d = platform::Random::insideUnitCircle() * radius;
  return {centre.x + d.x, 0.0f, centre.z + d.y};
}

// Every active node under `group`, the group included (the spacing test skips it).
std::vector<Transform*> ActiveNodes(const Transform* group) {
  return group->gameObject()->GetComponentsInChildren<Transform>(false);
}

void PlaySpawn(const Vector3& pos) {
  if (FXManager* fx = FXManager::Instance.get()) fx->PlaySpawnGood(pos, 1.0f);
}
}  // namespace

bool IslandPiece::CheckEnvDistance(const Vector3& pos, const std::vector<Transform*>& envs, const Transform* root) {
  for (const Transform* t : envs) {
    if (t == root || !t) continue;
    if (platform::math::Distance(pos, t->position()) < kMinSpacing) return false;
  }
  return true;
}

void IslandPiece::GenEnvironment() {
  if (!envGroup || IslandScale < 0.6f) return;
  const IslandManager* manager = IslandManager::Instance.get();
  const platform::GameObject* library = manager ? manager->envGroup.get() : nullptr;
  if (!library) return;
  const Transform* templates = library->transform();
  const int n = templates->childCount();
  if (n == 0) return;

  Transform* group = envGroup.get();
  const Vector3 centre = transform()->position();
  const float spread = IslandScale * 4.5f;
  float b = IslandScale * 2.0f * 1.75f;
  for (int pick = 1; b > 0.0f; ++pick) {
    const Transform* tmpl = templates->GetChild(platform::Random::Range(0, n));
    const float s = TemplateSize(tmpl);
    if (s >= 0.0f && b - s >= 0.0f) {
      b -= s;
      platform::GameObject* copy =
          platform::Instantiate(tmpl->gameObject(), Vector3(0.0f), platform::kQuaternionIdentity, group);
      Vector3 candidate = DrawAround(centre, spread);
      if (group->childCount() >= 2) {
        // The new copy still stands at the origin while the others are tested against.
        const std::vector<Transform*> envs = ActiveNodes(group);
        for (int draw = 0; draw < kPieceDraws; ++draw) {
          if (CheckEnvDistance(candidate, envs, group)) break;
          candidate = DrawAround(centre, spread);
        }
      }
      Transform* t = copy->transform();
      t->position(candidate);
      t->localRotation(platform::math::Euler(-90.0f, 0.0f, 0.0f));
      t->localScale(t->localScale() * 3.0f);
      // Animals walk around it. Decorations ride on moving islands and every carve rebuilds
      // navigation tiles, so a decoration carves only once its island has come to rest.
      copy->AddComponent<platform::NavMeshObstacle>(platform::NavMeshObstacleDef{
          .shape = platform::NavMeshObstacleShape::Box,
          .size = Vector3(0.1f) * (s * 0.25f),
          .carving = true,
          .carveOnlyStationary = true,
      });
    }
    if (pick >= kMaxPicks || b < 0.5f) break;
  }
}

void IslandPiece::GetEnvironment(Transform* dest, float duration) {
  if (!envGroup || envGroup->childCount() == 0) return;
  StartCoroutine(OnGetEnvironment(dest, duration));
}

platform::Coroutine IslandPiece::OnGetEnvironment(Transform* destination, float duration) {
  const platform::Ref<Transform> dest(destination);
  for (Transform* child : envGroup->children()) {
    if (!child) continue;
    PlaySpawn(child->position());
    child->gameObject()->SetActive(false);
  }
  co_await platform::WaitForSeconds{duration};

  const IslandControl* main = IslandControl::Instance.get();
  if (!envGroup || !dest || !main) co_return;
  std::vector<platform::Ref<Transform>> moving;
  for (Transform* child : envGroup->children())
    if (child) moving.emplace_back(child);

  // Always spread around the main island, whichever node receives them.
  const Vector3 centre = main->transform()->position();
  const float spread = main->IslandScale * 5.25f;
  for (const platform::Ref<Transform>& ref : moving) {
    Transform* t = ref.get();
    if (!t) continue;
    Vector3 candidate = DrawAround(centre, spread);
    if (dest->childCount() >= 2) {
      const std::vector<Transform*> envs = ActiveNodes(dest.get());
      bool free = false;
      for (int draw = 0; draw < kMainDraws && !free; ++draw) {
        free = CheckEnvDistance(candidate, envs, dest.get());
        if (!free) candidate = DrawAround(centre, spread);
      }
      if (!free) {
        // No room left: the rest stay hidden on the piece and go with it.
        platform::Destroy(t->gameObject());
        co_return;
      }
    }
    PlaySpawn(candidate);
    t->position(candidate);
    t->gameObject()->SetActive(true);
    t->SetParent(dest.get(), true);
  }
}

}  // namespace game
