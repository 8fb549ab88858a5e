#pragma once
// An island's ground colouring: fades the ground material between the island colours (ally,
// fighting, boss) taken from the flow manager's island materials.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class IslandGround : public platform::Component {
 public:
  float _duration = 1.0f;
  platform::Ref<platform::MeshRenderer> _plane;  // set in the scene
  platform::Color _enemyIslandColor{1.0f}, _allyIslandColor{1.0f}, _emptyIslandColor{1.0f},
      _fightingIslandColor{1.0f}, _bossIslandColor{1.0f};
  platform::Color _targetColor{1.0f};
  platform::Color _currentColor{1.0f};
  float t = 0.0f;
  bool _isChangingColor = false;
  platform::MaterialPtr newMat;  // the ground's own material instance

  void ChangeColor(const platform::Color& targetColor);
  void ChangeToAllyColor() { ChangeColor(_allyIslandColor); }
  void ChangeToFightingColor() { ChangeColor(_fightingIslandColor); }
  void ChangeToBossColor() { ChangeColor(_bossIslandColor); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void WriteState(platform::Json& out) const override;

 private:
  // The five island colours from the flow manager's materials, when it exists.
  void CopyIslandColors();
  bool colorsCopied_ = false;
};

}  // namespace game
