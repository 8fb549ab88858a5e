// N scripted taps, all due at once, then quit: the script player and the input queue against a
// plain feeder that queues the same presses and releases itself, one a frame, in the same run.
//
// BM_ScriptedTaps: a runtime with the input system and a script player for "0 tap x y" N times
//   and "0 quit"; steps until the script quits (2 frames a tap).
// BM_PlainFeeder: the same runtime without a script; each frame queues the next press or
//   release directly, for the same 2N frames.
// Both report time per tap. Goal: flat across N (the work is linear in the taps), and the
// scripted run within a small factor of the plain one at every N.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

std::string TapScript(int taps) {
  std::string s;
  for (int i = 0; i < taps; ++i) s += "0 tap " + std::to_string(i % 500) + " 100\n";
  return s + "0 quit\n";
}

void BM_ScriptedTaps(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const ScriptParse parsed = ParseInputScript(TapScript(taps), "taps.txt");
  int presses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Application::ResetQuit();
    {
      Runtime rt;
      Screen::SetSize(540, 960);
      InputSystem::Get();
      rt.AddSystem<InputScriptSystem>(-200, parsed.commands, "taps.txt");
      presses = 0;
      state.ResumeTiming();
      while (!Application::quitRequested()) {
        rt.Step(1.0f / 60.0f);
        presses += Input::GetMouseButtonDown(0);
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  if (presses != taps) state.SkipWithError("a scripted press was lost");
  state.SetItemsProcessed(state.iterations() * taps);
  Application::ResetQuit();
}

void BM_PlainFeeder(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  int presses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Runtime rt;
      Screen::SetSize(540, 960);
      InputSystem::Get();
      presses = 0;
      state.ResumeTiming();
      for (int frame = 0; frame < 2 * taps; ++frame) {
        const Vector2 p{static_cast<float>((frame / 2) % 500), 860.0f};
        if (frame % 2 == 0) Input::QueuePointerDown(p);
        else Input::QueuePointerUp(p);
        rt.Step(1.0f / 60.0f);
        presses += Input::GetMouseButtonDown(0);
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  if (presses != taps) state.SkipWithError("a press was lost");
  state.SetItemsProcessed(state.iterations() * taps);
}

}  // namespace

BENCHMARK(BM_ScriptedTaps)->Arg(1000)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFeeder)->Arg(1000)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
