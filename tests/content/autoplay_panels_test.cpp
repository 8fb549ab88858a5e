// The bot on the result panels of a running level: it presses continue on a win and ends the
// run won; on a loss it takes the offered revive once and the next loss ends the run lost. The
// result file says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/bot/Autoplay.h"
#include "interface/BattlePanels.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Time.h"
#include "support/ContentFixture.h"

namespace {

using testing_support::ContentFixture;

struct BotRun {
  ContentFixture game;
  std::filesystem::path result;

  BotRun() : result(std::filesystem::temp_directory_path() / ("ark_bot_result_" + std::to_string(::getpid()) + ".json")) {
    platform::AppOptions options;
    options.level = 1;
    options.autoplay = true;
    options.result = result.string();
    std::string error;
    EXPECT_EQ(game.status(), 0) << game.error();
    EXPECT_TRUE(content::bot::InstallAutoplay(options, error)) << error;
    game.StepSeconds(1.5f);  // the bot presses start and sails
  }
  ~BotRun() { std::filesystem::remove(result); }

  platform::Json Result() {
    EXPECT_TRUE(platform::WriteRunEndFiles());
    std::ifstream in(result);
    return platform::Json::parse(in, nullptr, false);
  }
};

TEST(AutoplayPanelsTest, AWinPressesContinueAndEndsTheRunWon) {
  BotRun run;
  ASSERT_FALSE(platform::Application::quitRequested());
  ASSERT_TRUE(game::ResultPanels::Instance);
  game::ResultPanels::Instance->ShowWin();
  // Continue hides the level's canvas, and the next level's load may already have replaced it.
  platform::Ref<platform::GameObject> canvas(platform::GameObject::Find("MainCanvas"));
  ASSERT_TRUE(canvas);
  run.game.Step(10);
  EXPECT_TRUE(!canvas || !canvas->activeSelf()) << "continue was not pressed: the level is still on screen";
  EXPECT_TRUE(platform::Application::quitRequested());
  const platform::Json r = run.Result();
  EXPECT_EQ(r.value("result", ""), "win") << r.dump();
  EXPECT_EQ(r.value("level", 0), 1);
  EXPECT_GE(r.value("animalCount", 0), 1);
}

TEST(AutoplayPanelsTest, ALossTakesTheReviveOnceThenEndsTheRunLost) {
  BotRun run;
  game::ResultPanels* panels = game::ResultPanels::Instance.get();
  ASSERT_TRUE(panels && panels->reviveButton);
  panels->ShowLose();
  panels->reviveButton->gameObject()->SetActive(true);  // offered, as against a herd still standing
  run.game.Step(10);
  EXPECT_FALSE(platform::Application::quitRequested()) << "the bot gave up with a revive on offer";
  panels->HideLose();  // the revival ran; the battle goes on
  run.game.Step(10);
  panels->ShowLose();
  panels->reviveButton->gameObject()->SetActive(true);  // even offered again, it was taken once
  run.game.Step(10);
  EXPECT_TRUE(platform::Application::quitRequested());
  EXPECT_EQ(run.Result().value("result", ""), "lose");
}

}  // namespace
