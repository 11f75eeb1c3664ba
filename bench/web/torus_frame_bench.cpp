// One ORBIKA frame (the show's first, angles 74, 148, 222, copies unpaced), the same source built
// natively and for the browser: bench/web/torus_ratio.sh runs both and gives the ratio.
#include <benchmark/benchmark.h>

#include "pc/memory.h"
#include "pc/testing.h"
#include "render/render.h"
#include "torus/orbika.h"

namespace {

void SetUpOrbika() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  pc::test::start_machine({.headless = true, .unpaced = true});
  pc::set_heap_size(65536);
  Orbika::BuildScene();
  Orbika::InitDisplay();
}

void OrbikaFrame(benchmark::State& state) {
  SetUpOrbika();
  for (auto _ : state) {
    Renderer::AngleX = 74;
    Renderer::AngleY = 148;
    Renderer::AngleZ = 222;
    Orbika::DrawFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OrbikaFrame);

}  // namespace
