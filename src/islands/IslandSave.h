#pragma once
// The rescue marker of an island that carries a stranded animal: the animal the main island
// picks up when it touches the island.
#include "islands/IslandPiece.h"

namespace game {

class BaseAnimal;

class IslandSave : public IslandPiece {
 public:
  platform::Ref<BaseAnimal> CreatureTransform;  // the stranded animal

  IslandSave() = default;
  // A record that takes over an island piece's set-up (the floating log is one).
  explicit IslandSave(const IslandPiece& piece) : IslandPiece(piece) {}

  void Start() override {}
  void WriteState(platform::Json& out) const override;
};

}  // namespace game
