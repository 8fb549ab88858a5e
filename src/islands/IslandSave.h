#pragma once
// The rescue marker of an island that carries a stranded animal: the animal the main island
// picks up when it touches the island.
#include "islands/IslandPiece.h"

namespace game {

class BaseAnimal;

class IslandSave : public IslandPiece {
 public:
  platform::Ref<BaseAnimal> CreatureTransform;  // the stranded animal

  void Start() override {}
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
