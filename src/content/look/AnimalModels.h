#pragma once
// Low-poly models of the 19 species, built from primitives. Every model has the same shape of
// hierarchy: a root (at the feet, facing +Z) with a blob shadow and a level-of-detail group, whose
// first child "Body" is what animations move and draws the close model (its coloured parts
// merged into one mesh, each limb a child of "Body" with its own mesh and its pivot at the hip,
// named as in LimbNames()), and whose second child "Far" draws the far model (fewer parts, fewer
// facets, same silhouette and colours, limbs merged and still). Switching the group off and
// deactivating every child but the first leaves the close model alone. The ally form wears a
// blue collar; the enemy form a red one, angry brows and a red glint in the eyes.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace content::look {

// The species in the order the design sheet lists them.
const std::vector<std::string>& SpeciesNames();
bool HasSpeciesModel(const std::string& species);

enum class Team { Ally, Enemy };

// The far model shows once one model unit (about an animal's height) is less than this share of
// the screen's height (48 pixels of a 1920-pixel screen), the same for every species. With the
// orthographic game camera that is a zoom: at the layout's animal scale of 2.5 the switch comes
// past an orthographic size of 50, beyond the play zooms of 25 to 45 (the layout frames at 27 to
// 34); a map-wide view over a big herd draws far models.
inline constexpr float kFarModelScreenHeight = 0.025f;

// Builds the model under `parent` (nullptr: at the scene root). Unknown species get a plain
// placeholder creature and a logged warning. The root is named "<Species>_<Ally|Enemy>".
platform::GameObject* BuildSpeciesModel(const std::string& species, Team team, platform::Transform* parent = nullptr);
// The same parts, group and shadow on an existing empty root (a template's).
void BuildSpeciesModelOn(platform::GameObject* root, const std::string& species, Team team);

// Names a limb part can have: "Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR" on four legs, "Leg_L" and
// "Leg_R" on two, "Arm_L" and "Arm_R" for arms that walk. A snake has none.
const std::vector<std::string>& LimbNames();

// How far "Swim" sinks the body below the water line, in model units (it bobs around it).
inline constexpr float kSwimDepth = -0.3f;

// The controller of a model's "Body" as animals use it: the bool "walk" (Idle <-> "walk"), the
// trigger "eat" (from Idle or walking, back to Idle), and "Jump" (back to Idle), "Death",
// "Spin/Splash", "Fly" and "Swim" played by name. Clips move "Body" and swing the limbs.
platform::AnimatorControllerPtr ModelController();
// The controller of an animal's "Base": "Idle" and "Bounce" (a squash and a short hop, then Idle).
platform::AnimatorControllerPtr BaseController();
// Makes a freshly built model (at rest, unscaled) what an animal wears: a capsule collider
// around it on the root and an animator with ModelController() on "Body".
void MakeAnimalModel(platform::GameObject* root);

// Idle / Move / Attack / Hit / Dead with the bool "isMoving" and the triggers "attack", "hit"
// and "dead", for an animator on the model's root; it moves "Body" and "Far" alike.
platform::AnimatorControllerPtr AnimalController();

}  // namespace content::look
