#pragma once
// The bot behind `--autoplay`: it plays the level the way a player does, looking only at what
// the screen shows (islands on the water, the power bubbles' numbers, the HUD counter, which
// panel is up) and acting only through queued input (the start button, the joystick axes, taps,
// the panels' buttons). `--result FILE` writes the run's summary when the run ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"

namespace content::bot {

struct RunSummary {
  int level = 0;
  uint32_t seed = 0;
  std::string result = "timeout";  // "win", "lose" or "timeout"
  double gameSeconds = 0.0;
  int battlesWon = 0;
  int battlesLost = 0;
  int finalPower = 0;
  int animalCount = 0;
};

// One thing on the water the bot can sail to.
struct Sighting {
  enum class Kind { Rescue, Food, Enemy, Piece };
  Kind kind = Kind::Piece;
  float x = 0.0f, z = 0.0f;
  int shownPower = -1;  // an enemy island's bubble; -1 when it shows none
};

// The sighting to sail to from (x, z), or -1 for none: the nearest rescue or food island; with
// none, the nearest enemy island whose bubble shows less than `ourPower` (-1: ours shows none,
// so no fight); else the nearest other piece.
int ChooseTarget(const std::vector<Sighting>& seen, float x, float z, int ourPower);

// One JSON object with exactly the summary's keys, on one line.
std::string SummaryJson(const RunSummary& summary);

// Adds the bot (with --autoplay) or a watcher that only keeps the summary (with --result alone)
// to the current runtime, and the end-of-run writer of the result file.
bool InstallAutoplay(const platform::AppOptions& options, std::string& error);

}  // namespace content::bot
