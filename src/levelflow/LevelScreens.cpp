/*
 * Provides the one set of screens the level code talks to, and the basic behaviour used until
 * another set is installed. Calls go through Screens() to the installed object. The basic versions
 * either act on the main island, forward to a panel if one exists, or hand over to
 * LevelController. A missing island, panel or controller makes the call do nothing.
 */
#include "levelflow/LevelScreens.h"

#include <algorithm>

#include "generation/LevelGenerator.h"
#include "interface/BattlePanels.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"

namespace game {

namespace {

// Created at first use, so Screens() works before any scene has installed its own.
std::unique_ptr<LevelScreens>& Installed() {
  static std::unique_ptr<LevelScreens> screens = std::make_unique<LevelScreens>();
  return screens;
}

// Where the extra animals of the rewards stand, relative to the main island.
constexpr platform::Vector3 kAdsAnimalSpots[] = {{-1.75f, 0.0f, -1.75f}, {1.75f, 0.0f, -1.75f}};

}  // namespace

LevelScreens& Screens() { return *Installed(); }

void InstallScreens(std::unique_ptr<LevelScreens> screens) {
  // Null brings back the basic screens, so Screens() always has an object. The old one is
  // destroyed together with its indicatedIslands, so a reference from Screens() must not be kept
  // across an install.
  Installed() = screens ? std::move(screens) : std::make_unique<LevelScreens>();
}

// Without a shop there is no gold to check: a purchase is delivered as its reward.
void LevelScreens::BuyAddAnimal(bool /*isAds*/) { AddAdsAnimals(); }

void LevelScreens::BuyGrowAnimal(bool /*isAds*/) {
  IslandControl* main = IslandControl::Instance.get();
  // Once growCount reaches the number of animals, a further purchase has no effect.
  if (main && main->growCount < main->animalsCount()) main->GrowAdsAnimal();
}

void LevelScreens::AddTargetIndicator(IslandPiece* island) {
  if (!island) return;
  for (const auto& known : indicatedIslands)
    if (known.get() == island) return;
  indicatedIslands.emplace_back(island);
}

void LevelScreens::RemoveIndicator(IslandPiece* island) {
  // References to islands already gone are dropped in the same pass, so passing null just tidies
  // the list.
  std::erase_if(indicatedIslands, [island](const platform::Ref<IslandPiece>& r) { return !r || r.get() == island; });
}

void LevelScreens::AddAdsAnimals() {
  IslandControl* main = IslandControl::Instance.get();
  LevelGenerator* generator = LevelGenerator::Instance.get();
  IslandManager* manager = IslandManager::Instance.get();
  // Leaves before addCount changes, so a failed call does not use up the first spot.
  if (!main || !generator || !generator->startingAnimalData) return;
  // The first extra animal stands back left, every later one back right.
  const bool first = !manager || manager->addCount == 0;
  // With the main island at (10, 0, 5), the first animal stands at (8.25, 0, 3.25) and later ones
  // at (11.75, 0, 3.25). Without a manager nothing is counted and each one takes the first spot.
  const platform::Vector3 spot = main->transform()->position() + kAdsAnimalSpots[first ? 0 : 1];
  main->GetAdsAnimal(generator->startingAnimalData, spot);
  if (manager) ++manager->addCount;
}

void LevelScreens::ShowWinPanel() {
  if (ResultPanels::Instance) ResultPanels::Instance->ShowWin();
}

void LevelScreens::ShowFightPanel(IslandBase* playerIsland, IslandBase* enemyIsland) {
  if (FightPanel::Instance) FightPanel::Instance->ShowFightPanel(playerIsland, enemyIsland);
}

void LevelScreens::HideFightPanel() {
  if (FightPanel::Instance) FightPanel::Instance->HideFightPanel();
}

void LevelScreens::ToggleInfoPanel(bool isShow) {
  if (FightPanel::Instance) FightPanel::Instance->ToggleInfoPanel(isShow);
}

void LevelScreens::ShowLosePanel() {
  if (ResultPanels::Instance) ResultPanels::Instance->ShowLose();
}

void LevelScreens::HideLosePanel() {
  if (ResultPanels::Instance) ResultPanels::Instance->HideLose();
}

void LevelScreens::BackToMap() {
  if (LevelController::Instance) LevelController::Instance->LoadNextLevel();
}

}  // namespace game
