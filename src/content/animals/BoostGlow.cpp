/*
 * Gives both animal templates a ring and an arrow marker, stores them in the animal's fields and
 * leaves them inactive. The templates must be built first, since a null root or one without a
 * BaseAnimal is skipped silently.
 */
#include "content/animals/BoostGlow.h"

#include "animals/BaseAnimal.h"
#include "content/animals/AnimalTemplates.h"
#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "platform/core/Scene.h"

namespace content {

namespace {
void AddBoostGlow(platform::GameObject* root) {
  auto* animal = root ? root->GetComponent<game::BaseAnimal>() : nullptr;
  // A set `_boostAura` marks a template already done, so a repeated call adds no second set.
  if (!animal || animal->_boostAura) return;
  using look::Shape;
  namespace p = look::palette;
  platform::Transform* aura =
      look::Part(root->transform(), "BoostAura", Shape::Cylinder, p::kButtonOrange, {0.0f, 0.04f, 0.0f}, {2.2f, 0.04f, 2.2f});
  // One pivot carries both arrow parts, so a single SetActive switches them together.
  platform::Transform* buff = look::Pivot(root->transform(), "BoostBuff", {0.0f, 2.8f, 0.0f});
  look::Part(buff, "Arrow", Shape::Cone, p::kGold, {0.0f, 0.25f, 0.0f}, {0.5f, 0.4f, 0.5f});
  look::Part(buff, "Stem", Shape::Box, p::kGold, {0.0f, -0.1f, 0.0f}, {0.2f, 0.35f, 0.2f});
  animal->_boostAura = aura->gameObject();
  animal->_boostBuffFX = buff->gameObject();
  aura->gameObject()->SetActive(false);
  buff->gameObject()->SetActive(false);
}
}  // namespace

void AddBoostGlowToAnimalTemplates() {
  for (const char* name : {kMeleeAnimalTemplate, kRangeAnimalTemplate}) AddBoostGlow(platform::Templates::Find(name));
}

}  // namespace content
