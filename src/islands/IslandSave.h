#pragma once
// The rescue record of one stranded animal: on a neutral piece's animal spot, on a floating
// log, or added to the main island's rescue sphere for an animal picked out of the water. A
// record skips the piece's start steps; the snapping move still applies.
#include <string>

#include "islands/IslandPiece.h"

namespace game {

class BaseAnimal;

class IslandSave : public IslandPiece {
 public:
  IslandSave() = default;
  explicit IslandSave(std::string name) : objName(std::move(name)) {}

  platform::Ref<BaseAnimal> CreatureTransform;  // the animal to rescue
  std::string objName;

  void Start() override {}
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
