#include "content/GameScene.h"

#include "animals/Bullet.h"
#include "content/data/DesignDataLoader.h"
#include "content/islands/IslandTemplates.h"
#include "content/look/World.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "islands/IslandPiece.h"
#include "levelflow/GameSettings.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"

namespace content {

using platform::GameObject;
using platform::Templates;

namespace {

std::string BulletTemplateName(const std::string& bulletName) { return "Bullet_" + bulletName; }

// One projectile template per projectile record.
void BuildProjectileTemplates(game::GoogleDataSync& data) {
  for (const auto& record : data.bulletDatas) {
    GameObject* root = Templates::Create(BulletTemplateName(record->bulletName));
    root->AddComponent<game::Bullet>()->bulletData = record;
  }
}

game::IslandPiece* IslandTemplate(const char* name) {
  GameObject* root = Templates::Find(name);
  return root ? root->GetComponent<game::IslandPiece>() : nullptr;
}

}  // namespace

void ResolveDesignReferences(game::GoogleDataSync& data) {
  for (const auto& creature : data.creatureDatas) {
    if (!creature->bullet.name.empty())
      creature->bullet.target = Templates::Find(BulletTemplateName(creature->bullet.name))->GetComponent<game::Bullet>();
    for (auto* form : {&creature->allyForm, &creature->enemyForm})
      if (Templates::Has(form->name)) form->target = Templates::Find(form->name);
  }
}

bool SetupGameContent(const platform::AppOptions& options, std::string& error) {
  std::string loadError;
  auto data = LoadDesignData(ShippedDataFolder(), loadError);
  if (!data) {
    error = "design data: " + loadError;
    return false;
  }
  SetupGameContent(options, std::move(data));
  return true;
}

void SetupGameContent(const platform::AppOptions&, std::shared_ptr<game::GoogleDataSync> data) {
  BuildIslandTemplates();
  BuildProjectileTemplates(*data);
  ResolveDesignReferences(*data);
  SetShippedData(std::move(data));
  platform::SetSnapshotSection("levelData", game::LevelSnapshot);
}

int CheckLevelOption(const platform::AppOptions& options, std::string& error) {
  if (options.level == 0) return 0;
  if (!platform::Application::isDevelopmentBuild()) {
    platform::Log::Warning("--level is a development option; this release build starts from saved progress");
    return 0;
  }
  auto data = ShippedData();
  const int levels = data ? static_cast<int>(data->levelDatas.size()) : 0;
  if (options.level >= 1 && options.level <= levels) return 0;
  error = "--level: " + std::to_string(options.level) + " is not a level of the campaign (1.." +
          std::to_string(levels) + ")";
  return 2;
}

void BuildGameScene(const platform::AppOptions& options) { BuildGameSceneWithCamera(options); }

platform::Camera* BuildGameSceneWithCamera(const platform::AppOptions& options) {
  auto data = ShippedData();
  if (!data) return nullptr;

  // Light, water and a camera that looks down on the whole map from above its centre.
  look::BuildSun();
  look::BuildWater(400.0f);
  platform::Camera* camera = look::BuildCameraRig(40.0f, 55.0f, 140.0f);

  auto* controller = GameObject::Create("LevelController")->AddComponent<game::LevelController>();
  controller->levelList = data->levelDatas;
  controller->useSavedLevel = true;
  controller->startAtLevel = 1;
  if (options.level != 0) {
    controller->useSavedLevel = false;
    controller->startAtLevel = options.level;
  }

  auto* settings = GameObject::Create("GameSettings")->AddComponent<game::GameSettings>();
  settings->settingsData = data->settingsData;
  settings->combatSettingsData = data->combatSettingsData;

  GameObject* world = GameObject::Create("World");
  GameObject* map = GameObject::Create("Map", world->transform());
  GameObject* enemyGroup = GameObject::Create("EnemyIslandGroup", world->transform());
  GameObject* islandGroup = GameObject::Create("IslandGroup", world->transform());

  auto* mapGenerator = GameObject::Create("MapGenerator", world->transform())->AddComponent<game::MapGenerator>();
  mapGenerator->_mapTransform = map->transform();
  mapGenerator->_enemyIsland = IslandTemplate(kEnemyIslandTemplate);
  mapGenerator->_emptyIsland = IslandTemplate(kEmptyIslandTemplate);
  mapGenerator->_savingIsland = IslandTemplate(kSavingIslandTemplate);
  mapGenerator->_foodIsland = IslandTemplate(kFoodIslandTemplate);
  mapGenerator->_coinChest = IslandTemplate(kCoinChestTemplate);

  auto* levelGenerator = GameObject::Create("LevelGenerator")->AddComponent<game::LevelGenerator>();
  levelGenerator->_mapGenerator = mapGenerator;
  controller->levelGenerator = levelGenerator;

  auto* manager = GameObject::Create("IslandManager")->AddComponent<game::IslandManager>();
  manager->_enemyIslandGroup = enemyGroup;
  manager->_islandGroup = islandGroup;
  manager->_levelGenerator = levelGenerator;
  manager->levelGenerator = levelGenerator;
  return camera;
}

}  // namespace content
