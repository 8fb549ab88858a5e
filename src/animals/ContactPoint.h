#pragma once
// Marks the point at which close-combat hit effects show; only its position matters.
#include "platform/core/Component.h"

namespace game {

class ContactPoint : public platform::Component {};

}  // namespace game
