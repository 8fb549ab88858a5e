#pragma once
// The animal templates the level generator copies, and the species models it puts into them.
//
// "MeleeAnimal" and "RangeAnimal": a root tagged "Creature" on layer 8 with the kind's
// component (type Unknown, size S, no species: the generator sets the record on the template
// just before each copy), a navigation agent, a navigation obstacle (off), a kinematic upright
// rigid body and a trigger box collider (the animal sizes it). Its children, in order:
//   "Base"             the base animator (BaseController: "Idle", "Bounce"); it carries
//     "SpawnTransform" where the species model goes (`spawnTransform`), so a bounce moves it
//   "FallOffCollider"  a small trigger sphere, the fall-off sensor (`fallOffColliderObject`)
//   "CreatureHitBox"   a trigger box tagged "CreatureHitBox", what close-combat bites touch
//   "ContactPoint"     (close combat) at (0, 1, 1.5), where hit effects show (`contactPoint`)
//   "SkillBox"         (close combat) a trigger box, off, with a SkillBox cast by the animal
//   "FiringPoint"      (ranged) where projectiles start (`firingPoint`)
//   "RunSmokeTrail"    dust, not emitting (`runSmokeTrail`)
//   "BossFX"           a glowing ring and sparks, inactive (`bossFX`)
//   "WaterRippleFX"    rings on the water, inactive (`waterRippleFX`)
//   "SmokeTrail"       smoke, inactive (`smokeTrail`)
//
// Species models: one template per species and side, named as the records' `allyForm` and
// `enemyForm` ("<Species>_Ally", "<Species>_Enemy"): the look model (AnimalModels.h) with a
// capsule collider on its root and the model animator on "Body".
//
// Call order in the game's setup: load the records, build the projectile templates, then
// BuildAnimalTemplates(data), which builds these and points the records' model references at
// them (ResolveDesignReferences); the generator's `_meleeTemplate` / `_rangeTemplate` are then
// Templates::Find(kMeleeAnimalTemplate) / Templates::Find(kRangeAnimalTemplate).
#include "designdata/GoogleDataSync.h"
#include "platform/core/GameObject.h"

namespace content {

inline constexpr const char* kMeleeAnimalTemplate = "MeleeAnimal";
inline constexpr const char* kRangeAnimalTemplate = "RangeAnimal";

// The layer animal models and animals are on.
inline constexpr int kAnimalLayer = 8;
// The layer of the animals' hit boxes: they answer other animals' trigger boxes, never each other.
inline constexpr int kAnimalHitBoxLayer = 9;
// How tall an animal of scale 1 stands, in world units: its model (a unit tall) is scaled up by
// this on the model template's root, so a new animal reads at a glance at the play zoom (about a
// twentieth of the screen's height) and fills a quarter of the start screen's island.
inline constexpr float kAnimalModelScale = 2.3f;

// Builds (or rebuilds) the two animal templates and the ally and enemy model of every species
// the look knows, under their default names.
void BuildAnimalTemplates();
// The same, plus a model for every form the records name (a record may name its own), then
// resolves the records' references against the templates.
void BuildAnimalTemplates(game::GoogleDataSync& data);

// The two animal templates alone.
platform::GameObject* BuildMeleeAnimalTemplate();
platform::GameObject* BuildRangeAnimalTemplate();
// A species model template named `name`.
platform::GameObject* BuildSpeciesModelTemplate(const std::string& species, bool enemy, const std::string& name);

}  // namespace content
