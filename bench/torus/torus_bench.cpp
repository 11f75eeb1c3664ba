// ORBIKA's frame costs, measured on the first frame of the show (angles 74, 148, 222), with
// whole-frame copies unpaced.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "pc/display.h"
#include "pc/memory.h"
#include "pc/random.h"
#include "pc/testing.h"
#include "render/render.h"
#include "selection_order.h"
#include "torus/orbika.h"
#include "torus/scene.h"
#include "torus/torus_frame.h"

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

void FirstFrameAngles() {
  Renderer::AngleX = 74;
  Renderer::AngleY = 148;
  Renderer::AngleZ = 222;
}

// Clear (of the rows the last frame drew), 193 projections, ordering, 386 triangles, angle
// step, copy to video memory.
void OrbikaFrame(benchmark::State& state) {
  SetUpOrbika();
  for (auto _ : state) {
    FirstFrameAngles();
    Orbika::DrawFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OrbikaFrame);

// Clearing and copying all 64000 bytes: the most a frame spends before anything is drawn.
void Floor(benchmark::State& state) {
  SetUpOrbika();
  for (auto _ : state) {
    pc::block_fill(TorusFrame::FrameBuffer, 0, TorusFrame::kFrameBufferBytes);
    TorusFrame::ShowFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Floor);

SDL_Color PaletteColour(const std::array<std::uint8_t, 768>& dac, int index) {
  const int i = index & 0xFF;
  return {pc::dac_to_8bit(dac[3 * i]), pc::dac_to_8bit(dac[3 * i + 1]),
          pc::dac_to_8bit(dac[3 * i + 2]), 255};
}

// The first frame's triangles in drawing order, with ORBIKA's colours: one per vertex from the
// depth shades on the torus, one per triangle on the ring and the debris.
std::vector<SDL_Vertex> FirstFrameTriangles() {
  SetUpOrbika();
  FirstFrameAngles();
  TorusFrame::ClearProjectAndSort(TorusScene::FaceCount);
  const auto dac = pc::dac();
  std::vector<SDL_Vertex> vertices;
  auto triangle = [&](const Renderer::TScreenQuad& q, std::array<int, 3> corner,
                      std::array<int, 3> colour) {
    for (int i = 0; i < 3; ++i) {
      vertices.push_back(
          {{static_cast<float>(q.screenX[corner[i]]), static_cast<float>(q.screenY[corner[i]])},
           PaletteColour(dac, colour[i]),
           {0, 0}});
    }
  };
  for (int k = 1; k <= TorusScene::FaceCount; ++k) {
    const std::uint8_t f = Renderer::DrawOrder[k];
    const Renderer::TScreenQuad& q = Renderer::ScreenQuad[f];
    if (f <= TorusScene::LastTorusFace) {
      std::array<int, 4> s;
      for (int i = 0; i < 4; ++i) s[i] = TorusFrame::TorusShade(q.vertexDepth[i]);
      triangle(q, {0, 1, 2}, {s[0], s[1], s[2]});
      triangle(q, {0, 3, 2}, {s[0], s[3], s[2]});
    } else {
      const int c =
          f <= TorusScene::LastRingFace
              ? TorusFrame::RingColour(q.meanDepth)
              : 128 + (pc::Random(static_cast<std::uint16_t>(TorusScene::FaceCount)) & 63);
      const int c2 = f <= TorusScene::LastRingFace ? c : c + 1;
      triangle(q, {0, 1, 2}, {c, c, c});
      triangle(q, {0, 3, 2}, {c2, c2, c2});
    }
  }
  return vertices;
}

// The same frame's triangles drawn by SDL2's software renderer into a 320 x 200 surface.
void SdlPeer(benchmark::State& state) {
  const std::vector<SDL_Vertex> vertices = FirstFrameTriangles();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(surface->pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["triangles"] = static_cast<double>(vertices.size() / 3);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(SdlPeer);

void ProjectFirstFrame() {
  SetUpOrbika();
  FirstFrameAngles();
  TorusFrame::ClearProjectAndSort(TorusScene::FaceCount);
}

// The first frame's 256 Gouraud triangles of the torus alone, into the frame buffer.
void TorusTriangles(benchmark::State& state) {
  ProjectFirstFrame();
  std::vector<std::uint8_t> torus;
  for (int k = 1; k <= TorusScene::FaceCount; ++k) {
    if (Renderer::DrawOrder[k] <= TorusScene::LastTorusFace)
      torus.push_back(Renderer::DrawOrder[k]);
  }
  for (auto _ : state) {
    for (std::uint8_t f : torus) TorusFrame::DrawTorusFace(f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(TorusTriangles);

// The 193 projections of a frame alone.
void Project193(benchmark::State& state) {
  SetUpOrbika();
  FirstFrameAngles();
  for (auto _ : state) {
    for (std::int16_t k = 1; k <= TorusScene::FaceCount; ++k) {
      const Renderer::TVertex* v = Renderer::ModelQuad[k].v;
      Renderer::ProjectQuad(k, Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ, v[0].x, v[0].y,
                            v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z, v[3].x, v[3].y,
                            v[3].z);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Project193);

// The same frame's projections as the frame makes them: each distinct vertex once.
void ProjectFaces193(benchmark::State& state) {
  SetUpOrbika();
  FirstFrameAngles();
  for (auto _ : state) {
    Renderer::ProjectFaces(TorusScene::FaceCount, Renderer::AngleX, Renderer::AngleY,
                           Renderer::AngleZ);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ProjectFaces193);

void SortFaces193(benchmark::State& state) {
  ProjectFirstFrame();
  for (auto _ : state) {
    Renderer::SortFaces(193);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SortFaces193);

// The plain selection, n passes of n comparisons, for comparison.
void SortFacesBySelection193(benchmark::State& state) {
  ProjectFirstFrame();
  for (auto _ : state) {
    render_test::SortFacesBySelection(193);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SortFacesBySelection193);

}  // namespace

BENCHMARK_MAIN();
