#pragma once
// The level's screens and services that the flow manager, the generator and the main island
// drive but that live in their own subsystems: the intro bubble, the shop, the tutorial, the
// target indicators, the ads, the progress map and the win panel. The scene installs one
// implementation; the basic one (below) does what a level needs without those screens: the
// shop's restored purchases still add and grow animals, the indicated islands are remembered,
// and leaving a finished level goes on to the next one.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"

namespace game {

class IslandBase;
class IslandPiece;
class LevelData;

class LevelScreens {
 public:
  virtual ~LevelScreens() = default;

  // Intro bubble (the level's new species, from level 2 on).
  virtual void FillIntroBubble(const LevelData& /*level*/) {}
  virtual void ShowIntroBubble(bool /*show*/) {}

  // Start-screen shop.
  virtual void ShowShop(bool /*show*/) {}
  // A restored purchase, paid by reward: an extra animal of the starting species.
  virtual void BuyAddAnimal(bool isAds);
  // A restored purchase, paid by reward: the next animal in turn grows one size.
  virtual void BuyGrowAnimal(bool isAds);
  // The start-screen ad button's offer card shows as used up.
  virtual void MarkAdOfferUsedUp() {}
  // Refresh the offer cards once a rewarded ad is available.
  virtual void RefreshShopOffers() {}

  // Tutorial.
  virtual void RunTutorial() {}
  virtual void RunOtherTutorial() {}
  virtual bool isTutorialOn() const { return false; }
  virtual void SetTouchTime() {}
  // The food tutorial runs (`isFoodTutorialOn`); the main island reached its food island
  // (`isGetFoodIsland`).
  virtual bool isFoodTutorialOn() const { return false; }
  virtual void OnGetFoodIsland() {}
  // A tutorial's step waiting for a rescue (`isGetSaveAnimal`).
  virtual void OnGetSaveAnimal() {}
  // The mating tutorial runs (`isMatingTutorialOn`); a mating has begun (`isStartMating`).
  virtual bool isMatingTutorialOn() const { return false; }
  virtual void OnStartMating() {}

  // Target indicators, one per enemy island.
  virtual void AddTargetIndicator(IslandPiece* island);
  virtual void RemoveIndicator(IslandPiece* island);
  virtual void ShowTargetIndicators(bool show) { indicatorsShown = show; }

  // Ads.
  virtual void InitAds() {}
  virtual void StartAdsCallbacks() {}
  virtual bool IsAdsReady() const { return false; }
  virtual void ShowInterstitial() {}
  // One extra animal of the starting species (a reward; the bonus earned on the last level
  // grants it twice).
  virtual void AddAdsAnimals();

  // Progress map.
  virtual bool IsProgressMapShowing() const { return false; }
  // Leaves a finished level: the next level of the campaign, scene reloaded.
  virtual void BackToMap();

  // Win panel (the development key P opens it).
  virtual void ShowWinPanel();

  // Battle screens: the tutorial's step waiting for a battle (`isStartBattle`), the fight panel
  // with both islands' powers and its info part, and the lose panel with the revive offer.
  virtual void OnStartBattle() {}
  virtual void ShowFightPanel(IslandBase* playerIsland, IslandBase* enemyIsland);
  virtual void HideFightPanel();
  virtual void ToggleInfoPanel(bool isShow);
  virtual void ShowLosePanel();
  virtual void HideLosePanel();

  std::vector<platform::Ref<IslandPiece>> indicatedIslands;
  bool indicatorsShown = false;
};

// The installed screens (a basic LevelScreens until the scene installs its own).
LevelScreens& Screens();
void InstallScreens(std::unique_ptr<LevelScreens> screens);

}  // namespace game
