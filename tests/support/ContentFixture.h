#pragma once
// The game as the app installs it (content::Install with the run's options), in a runtime of
// its own, headless, with a fresh data folder: step frames, press controls, read the snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/GameScene.h"
#include "content/islands/IslandTemplates.h"
#include "content/Scenes.h"
#include "content/data/DesignDataLoader.h"
#include "platform/app/AppOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"

namespace testing_support {

struct ContentOptions {
  int level = 1;
  uint32_t seed = 1;
  int width = 1080, height = 1920;
  std::string script;
  // Records to play instead of the shipped folder (taken over).
  std::shared_ptr<game::GoogleDataSync> records;
  // A data folder the caller keeps (shared by many runs); empty: a fresh one per fixture.
  std::filesystem::path dataDir;
  // Runs before content is installed, with the data folder in place (e.g. store keys).
  std::function<void()> beforeInstall;
};

class ContentFixture {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit ContentFixture(const ContentOptions& o = {}) {
    static int serial = 0;
    ownsDir_ = o.dataDir.empty();
    dir_ = ownsDir_ ? std::filesystem::temp_directory_path() /
                          ("ark_content_" + std::to_string(::getpid()) + "_" + std::to_string(++serial))
                    : o.dataDir;
    if (ownsDir_) std::filesystem::remove_all(dir_);
    platform::DataFolder::SetOverride(dir_.string());
    platform::Application::SetHeadless(true);
    platform::Application::SetDevelopmentBuild(true);
    platform::Random::InitState(o.seed);
    runtime_ = std::make_unique<platform::Runtime>();
    if (o.beforeInstall) o.beforeInstall();
    platform::AppOptions options;
    options.headless = true;
    options.level = o.level;
    options.seed = o.seed;
    options.width = o.width;
    options.height = o.height;
    options.script = o.script;
    if (o.records) content::PreloadDesignData(o.records);
    status_ = content::Install(options, error_);
  }
  ~ContentFixture() {
    runtime_.reset();
    content::SetIslandDecorator({});
    platform::DataFolder::SetOverride("");
    if (ownsDir_) std::filesystem::remove_all(dir_);
  }
  ContentFixture(const ContentFixture&) = delete;
  ContentFixture& operator=(const ContentFixture&) = delete;

  // 0 when content installed; else the app's exit status, with error().
  int status() const { return status_; }
  const std::string& error() const { return error_; }

  void Step(int frames = 1) { runtime_->StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Clicks the control named `name` the way a press on it does; false when there is none.
  static bool Click(const std::string& name) {
    platform::GameObject* go = platform::GameObject::Find(name);
    auto* button = go ? go->GetComponentInChildren<platform::Button>(true) : nullptr;
    if (!button) return false;
    button->Click();
    return true;
  }
  static bool PressStart() { return Click("startButton"); }

  // A copy of the shipped records for a test to change (loaded once), or null with the loader's
  // reason in a test failure.
  static std::shared_ptr<game::GoogleDataSync> ShippedRecords() {
    static std::string error;
    static const std::shared_ptr<game::GoogleDataSync> shipped =
        content::LoadDesignData(content::ShippedDataFolder(), error);
    EXPECT_NE(shipped, nullptr) << error;
    return shipped ? content::CopyDesignData(*shipped) : nullptr;
  }

  static platform::Json Snapshot() { return platform::SceneSnapshot(); }

  template <class T>
  static T* Find(const std::string& name) {
    platform::GameObject* go = platform::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }

 private:
  std::filesystem::path dir_;
  bool ownsDir_ = true;
  std::unique_ptr<platform::Runtime> runtime_;
  int status_ = -1;
  std::string error_;
};

}  // namespace testing_support
