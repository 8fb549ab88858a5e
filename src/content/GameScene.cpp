#include "content/GameScene.h"

#include <algorithm>
#include <utility>

#include "animals/BaseAnimal.h"
#include "animals/BattleBoost.h"
#include "animals/BreedingSystem.h"
#include "animals/Bullet.h"
#include "animals/FXManager.h"
#include "camera/FollowCamera.h"
#include "content/animals/AnimalTemplates.h"
#include "content/animals/BoostGlow.h"
#include "content/animals/Projectiles.h"
#include "content/data/DesignDataLoader.h"
#include "content/fx/Effects.h"
#include "content/islands/Chests.h"
#include "content/islands/IslandTemplates.h"
#include "content/islands/MainIsland.h"
#include "content/islands/Wander.h"
#include "content/look/Decorations.h"
#include "content/look/Palette.h"
#include "content/look/World.h"
#include "content/ui/BattlePanels.h"
#include "content/ui/BoostButton.h"
#include "content/ui/Hud.h"
#include "generation/LevelGenerator.h"
#include "generation/MapGenerator.h"
#include "economy/UserData.h"
#include "interface/UIManager.h"
#include "islands/IslandControl.h"
#include "islands/IslandPiece.h"
#include "islands/IslandSave.h"
#include "islands/JoystickPlayerExample.h"
#include "levelflow/GameSettings.h"
#include "levelflow/IslandManager.h"
#include "levelflow/LevelController.h"
#include "levelflow/LevelScreens.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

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
    BuildProjectileLook(root, record->bulletName);
  }
}

game::IslandPiece* IslandTemplate(const char* name) {
  GameObject* root = Templates::Find(name);
  return root ? root->GetComponent<game::IslandPiece>() : nullptr;
}

// Islands lie on rings 20 units apart from 20 units out; the main island may sail a little
// beyond the outermost one.
constexpr float kOrbitStep = 20.0f;
constexpr float kMapEdgeMargin = 25.0f;

// Bounds the main island's mover by the map once the generator has laid it out.
class MapEdge : public platform::Component {
 public:
  platform::Ref<game::MapGenerator> map;
  platform::Ref<game::JoystickPlayerExample> mover;

  void Start() override {
    if (!map || !mover) return;
    mover->mapRadius = kOrbitStep * static_cast<float>(game::MapGenerator::OrbitCount(map->mapScale)) + kMapEdgeMargin;
    BuildIslandEdge(mover->mapRadius);
  }
};

// The level this load plays: the surviving controller's on a reload; on the first load the one
// the new controller starts at (the flag in development builds, else saved progress).
int LevelToPlay(const platform::AppOptions& options, int levelCount) {
  if (game::LevelController::Instance) return game::LevelController::Instance->currentLevel;
  return game::LevelController::StartLevel(options.level == 0, options.level != 0 ? options.level : 1, levelCount);
}

// Play zoom until the settings record says otherwise, and the camera's angle over the water.
constexpr float kCameraPitch = 55.0f;
constexpr float kCameraDistance = 140.0f;
constexpr float kCameraSmoothTime = 0.3f;
constexpr float kWaterSize = 400.0f;

}  // namespace

void ResolveDesignReferences(game::GoogleDataSync& data) {
  for (const auto& creature : data.creatureDatas) {
    if (!creature->bullet.name.empty())
      creature->bullet.target = Templates::Find(BulletTemplateName(creature->bullet.name))->GetComponent<game::Bullet>();
    for (auto* form : {&creature->allyForm, &creature->enemyForm})
      if (Templates::Has(form->name)) form->target = Templates::Find(form->name);
  }
}

namespace {
std::shared_ptr<game::GoogleDataSync>& Preloaded() {
  static std::shared_ptr<game::GoogleDataSync> data;
  return data;
}
}  // namespace

void PreloadDesignData(std::shared_ptr<game::GoogleDataSync> data) { Preloaded() = std::move(data); }

bool SetupGameContent(const platform::AppOptions& options, std::string& error) {
  if (auto data = std::exchange(Preloaded(), nullptr)) {
    SetupGameContent(options, std::move(data));
    return true;
  }
  std::string loadError;
  auto data = LoadDesignData(ShippedDataFolder(), loadError);
  if (!data) {
    error = "design data: " + loadError;
    return false;
  }
  SetupGameContent(options, std::move(data));
  return true;
}

namespace {
// Volumes that no contact rule pairs never meet: an animal's volumes with the pieces' spheres,
// and hit boxes with hit boxes (a hit box counts only against an animal's own trigger box).
void SetUpCollisionLayers() {
  platform::Physics::IgnoreLayerCollision(kAnimalHitBoxLayer, kAnimalHitBoxLayer);
  for (int animal : {kAnimalLayer, kAnimalHitBoxLayer}) platform::Physics::IgnoreLayerCollision(kIslandPieceLayer, animal);
}
}  // namespace

void SetupGameContent(const platform::AppOptions&, std::shared_ptr<game::GoogleDataSync> data) {
  SetUpCollisionLayers();
  BuildIslandTemplates();
  BuildMainIslandTemplate();
  BuildEffectTemplates();  // projectiles take their hit effects from these
  BuildProjectileTemplates(*data);
  BuildAnimalTemplates(*data);
  AddBoostGlowToAnimalTemplates();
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
  const int level = LevelToPlay(options, static_cast<int>(data->levelDatas.size()));
  const auto record = data->levelDatas.empty() ? nullptr : data->levelDatas[static_cast<size_t>(level - 1)];
  const bool bossLevel = record && record->IsBossLevel();

  // Start order is creation order. The camera rig keeps its authored smoothing before the flow
  // manager swaps in the start screen's. The settings start first, then the generator, then the
  // main island (which then finds its starting animals), then the flow manager, which so sees
  // the play zoom and the starting species when it prepares the start screen.
  // The level's screens live as long as its scene.
  game::InstallScreens(std::make_unique<game::LevelScreens>());
  look::BuildSun();
  GameObject* water = look::BuildWater(kWaterSize);
  GameObject* bossWater = look::BuildWater(kWaterSize, true);
  bossWater->name = "BossWater";
  platform::Camera* camera = look::BuildCameraRig(20.0f, kCameraPitch, kCameraDistance);
  auto* follow = camera->transform()->parent()->gameObject()->AddComponent<game::FollowCamera>();
  follow->camera = camera;
  follow->SmoothTime = kCameraSmoothTime;

  auto* fx = GameObject::Create("FXManager")->AddComponent<game::FXManager>();
  fx->datas = EffectTemplates();
  // Hits show about half way up an animal.
  fx->offSet = 1.2f;

  auto* controller = GameObject::Create("LevelController")->AddComponent<game::LevelController>();
  controller->levelList = data->levelDatas;
  controller->useSavedLevel = true;
  controller->startAtLevel = 1;
  if (options.level != 0) {
    controller->useSavedLevel = false;
    controller->startAtLevel = options.level;
  }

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

  auto* settings = GameObject::Create("GameSettings")->AddComponent<game::GameSettings>();
  settings->settingsData = data->settingsData;
  settings->combatSettingsData = data->combatSettingsData;

  auto* levelGenerator = GameObject::Create("LevelGenerator")->AddComponent<game::LevelGenerator>();
  levelGenerator->_mapGenerator = mapGenerator;
  if (GameObject* melee = Templates::Find(kMeleeAnimalTemplate))
    levelGenerator->_meleeTemplate = melee->GetComponent<game::BaseAnimal>();
  if (GameObject* range = Templates::Find(kRangeAnimalTemplate))
    levelGenerator->_rangeTemplate = range->GetComponent<game::BaseAnimal>();
  controller->levelGenerator = levelGenerator;

  // The main island starts at the map centre, where the camera's centre point rides on it.
  GameObject* mainObject = platform::Instantiate(Templates::Find(kMainIslandTemplate), platform::Vector3{0.0f},
                                                 platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
  mainObject->name = kMainIslandTemplate;
  auto* mainIsland = mainObject->GetComponent<game::IslandControl>();
  auto* mover = mainObject->GetComponent<game::JoystickPlayerExample>();
  mainIsland->camera = camera;
  mainIsland->followCamera = follow;
  follow->_centerPoint = mainObject->transform()->Find("CenterPoint");

  ui::HudDef hudDef;
  hudDef.level = level;
  hudDef.isBossLevel = bossLevel;
  hudDef.worldCamera = camera;
  const ui::Hud hud = ui::BuildHud(hudDef);
  mover->variableJoystick = hud.joystick;
  GameObject::Create("UserData")->AddComponent<game::UserData>()->tmp_gold = hud.gold;
  mainIsland->_battleBooster = ui::BuildBoostButton(hud.canvas->transform());
  mainIsland->coinChestT = RewardChestTemplate();
  // After the boost button, so the result cards cover it.
  ui::BuildBattlePanels(hud.canvas->transform());

  settings->joystick = mover;
  settings->cam = follow;

  auto* edge = GameObject::Create("MapEdge")->AddComponent<MapEdge>();
  edge->map = mapGenerator;
  edge->mover = mover;

  auto* manager = GameObject::Create("IslandManager")->AddComponent<game::IslandManager>();
  manager->mainIsland = mainIsland;
  manager->joystick = mover;
  manager->_enemyIslandGroup = enemyGroup;
  manager->_islandGroup = islandGroup;
  manager->_levelGenerator = levelGenerator;
  manager->levelGenerator = levelGenerator;
  manager->water = water;
  manager->bossWater = bossWater;
  using look::GrassColor;
  using look::IslandLook;
  manager->allyIslandMaterial = look::SharedMaterial(GrassColor(IslandLook::Main));
  manager->enemyIslandMateral = look::SharedMaterial(GrassColor(IslandLook::Enemy));
  manager->bossIslandMateral = look::SharedMaterial(GrassColor(IslandLook::Boss));
  manager->emptyIslandMateral = look::SharedMaterial(GrassColor(IslandLook::Neutral));
  manager->fightingIslandMateral = look::SharedMaterial(look::palette::kGrassBattle);
  manager->bossMat = look::SharedMaterial(look::palette::kBoss);
  // A picked-up piece eases off its spot and settles onto the main island's centre.
  manager->snappingCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  manager->envGroup = look::BuildDecorationLibrary(world->transform());
  manager->mainCanvas = hud.manager;
  manager->startButton = hud.startAnimator;
  if (hud.start) hud.start->onClick.Bind(platform::Ref<game::IslandManager>(manager), &game::IslandManager::OnStartLevel);

  // Matings on the main island; it waits for the flow manager's pause to lift.
  GameObject::Create("BreedingSystem")->AddComponent<game::BreedingSystem>();

  platform::NavMesh::EnsureBuilt();
  return camera;
}

}  // namespace content
