#pragma once
// The global settings record: island speed and growth, camera zoom, the per-size lists and
// breeding times.
#include <vector>

#include "designdata/Worksheet.h"

namespace game {

class GameSettingsData : public Worksheet {
 public:
  float mainIslandMoveSpeed = 12.0f;
  float islandAbsorbPercentage = 0.4f;
  float initZoomSize = 25.0f;
  float zoomPercentageByIslandScale = 5.0f;
  std::vector<float> sizeScales;        // per animal size S, M, L
  std::vector<float> statusMuliplier;   // per animal size S, M, L
  std::vector<float> passiveGrowthTime; // per animal size S, M, L
  float breedingCD = 15.0f;
  float matingDuration = 5.0f;
  bool isTakeEnemy = true;

  using Worksheet::Parse;
  // Refills from worksheet "GameSettings".
  void Parse(const SheetMap& sheets) override;
  // Scalars from "Value" of their "Key" rows; the three lists from "Value", "Value2", "Value3".
  void ParseSettings(const Sheet& sheet);
};

}  // namespace game
