#pragma once
// Low-poly models of the 19 species, built from primitives. Every model has the same shape of
// hierarchy: a root (at the feet, facing +Z) whose first child "Body" is what animations move,
// with all the coloured parts below it, and a blob shadow on the root. The ally form wears a blue
// collar; the enemy form a red one, angry brows and a red glint in the eyes.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace content::look {

// The species in the order the design sheet lists them.
const std::vector<std::string>& SpeciesNames();
bool HasSpeciesModel(const std::string& species);

enum class Team { Ally, Enemy };

// Builds the model under `parent` (nullptr: at the scene root). Unknown species get a plain
// placeholder creature and a logged warning. The root is named "<Species>_<Ally|Enemy>".
platform::GameObject* BuildSpeciesModel(const std::string& species, Team team, platform::Transform* parent = nullptr);

// Idle / Move / Attack / Hit / Dead with the bool "isMoving" and the triggers "attack", "hit"
// and "dead"; shared by every animal model.
platform::AnimatorControllerPtr AnimalController();

}  // namespace content::look
