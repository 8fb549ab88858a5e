/*
 * Fades an island's ground material from one colour to another over time. Awake takes the ground's
 * material and its starting colour, and the island colours are copied from the flow manager there
 * or, failing that, in Start. ChangeColor only arms a fade; Update then blends from _currentColor
 * to _targetColor and makes the reached colour the start of the next fade. Without a material the
 * fade still runs its course and only the fields change.
 */
#include "islands/IslandGround.h"

#include <algorithm>

#include "levelflow/IslandManager.h"
#include "platform/core/Json.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {
platform::Json ColorJson(const platform::Color& c) { return platform::Json::array({c.r, c.g, c.b, c.a}); }

// A missing material leaves the destination as it was, so the colour set at construction or in the
// scene stays in use.
void CopyColor(const platform::MaterialPtr& from, platform::Color& to) {
  if (from) to = from->color;
}
}  // namespace

void IslandGround::Awake() {
  if (_plane) {
    // Fades change this island's ground only.
    newMat = _plane->material() ? _plane->sharedMaterial : nullptr;
    if (newMat) _currentColor = newMat->color;
  }
  CopyIslandColors();
}

void IslandGround::Start() {
  // An island made before the flow manager (the main island) takes the colours now.
  if (!colorsCopied_) CopyIslandColors();
}

void IslandGround::CopyIslandColors() {
  const IslandManager* flow = IslandManager::Instance.get();
  if (!flow) return;
  CopyColor(flow->enemyIslandMateral, _enemyIslandColor);
  CopyColor(flow->allyIslandMaterial, _allyIslandColor);
  CopyColor(flow->emptyIslandMateral, _emptyIslandColor);
  CopyColor(flow->fightingIslandMateral, _fightingIslandColor);
  CopyColor(flow->bossIslandMateral, _bossIslandColor);
  // Set only once a flow manager was found, so Start tries again after an early Awake.
  colorsCopied_ = true;
}

void IslandGround::ChangeColor(const platform::Color& targetColor) {
  t = 0.0f;
  _isChangingColor = true;
  if (_plane) {
    _plane->material();
    newMat = _plane->sharedMaterial;
  }
  _targetColor = targetColor;
}

void IslandGround::Update() {
  if (!_isChangingColor) return;
  // t is the share of the fade done, not seconds: with _duration 2, a frame of 0.5 s adds 0.25.
  // The last frame can pass 1, hence the clamp below.
  t += platform::Time::deltaTime() / _duration;
  if (newMat) newMat->color = glm::mix(_currentColor, _targetColor, std::clamp(t, 0.0f, 1.0f));
  if (t >= 1.0f) {
    _isChangingColor = false;
    _currentColor = newMat ? newMat->color : _targetColor;
  }
}

void IslandGround::WriteState(platform::Json& out) const {
  out["_duration"] = _duration;
  out["_plane"] = platform::PathOf(_plane.get());
  out["_enemyIslandColor"] = ColorJson(_enemyIslandColor);
  out["_allyIslandColor"] = ColorJson(_allyIslandColor);
  out["_emptyIslandColor"] = ColorJson(_emptyIslandColor);
  out["_fightingIslandColor"] = ColorJson(_fightingIslandColor);
  out["_bossIslandColor"] = ColorJson(_bossIslandColor);
  out["_targetColor"] = ColorJson(_targetColor);
  out["_currentColor"] = ColorJson(_currentColor);
  out["t"] = t;
  out["_isChangingColor"] = _isChangingColor;
  out["newMat"] = newMat ? ColorJson(newMat->color) : platform::Json(nullptr);
}

}  // namespace game
