#include "torus/orbika.h"

#include "pc/random.h"
#include "render/render.h"
#include "sync/torus_dvt.h"
#include "torus/scene.h"
#include "torus/torus_frame.h"

namespace Orbika {

using TorusScene::FaceCount;
using TorusScene::LastRingFace;
using TorusScene::LastTorusFace;

void BuildScene() {
  TorusScene::BuildTorus();
  LastTorusFace = static_cast<std::int16_t>(FaceCount - 1);
  TorusScene::BuildRing();
  LastRingFace = static_cast<std::int16_t>(FaceCount - 1);
  TorusScene::BuildDebris();
  FaceCount = static_cast<std::int16_t>(FaceCount - 1);
}

void InitDisplay() {
  Renderer::EnterMode13();
  TorusFrame::LoadTorusPalette();
  // Random reds for the debris; the draws go red, green, blue for each entry.
  for (std::uint16_t i = 0; i < 64; ++i) {
    const std::uint16_t red = pc::Random(31) + 31;
    const std::uint16_t green = pc::Random(31);
    const std::uint16_t blue = pc::Random(8) + 8;
    Renderer::SetDacColor(128 + i, red, green, blue);
  }
  Renderer::AngleX = 74;
  Renderer::AngleY = 148;
  Renderer::AngleZ = 222;
  TorusFrame::AllocateFrameBuffer();
}

void DrawFrame() {
  TorusFrame::ClearProjectAndSort(FaceCount);
  for (int k = 1; k <= FaceCount; ++k) {
    const std::uint8_t f = Renderer::DrawOrder[k];
    if (f <= LastTorusFace) {
      TorusFrame::DrawTorusFace(f);
    } else if (f <= LastRingFace) {
      const std::int16_t c = TorusFrame::RingColour(Renderer::ScreenQuad[f].meanDepth);
      TorusFrame::DrawFlatFace(f, c, c);
    } else {
      // A new red for every debris face every frame, so the pieces flicker.
      const auto c =
          static_cast<std::int16_t>(128 + (pc::Random(static_cast<std::uint16_t>(FaceCount)) & 63));
      TorusFrame::DrawFlatFace(f, c, static_cast<std::int16_t>(c + 1));
    }
  }
  Renderer::StepAngles(3, 2, 1);
  TorusFrame::ShowFrame();
}

int RunOrbika() {
  // Without the player there is no song to follow: leave quietly, and the show goes on.
  if (!TorusDVT::DVT_Detect()) return 0;
  BuildScene();
  InitDisplay();
  std::uint8_t seq = 0, pos = 0;
  do {
    DrawFrame();
    TorusDVT::DVT_GetSongPos(seq, pos);
  } while (seq != kEndSeq);
  TorusFrame::FreeFrameBuffer();
  Renderer::LeaveMode13();
  return 0;
}

}  // namespace Orbika
