#include "torus/spinring.h"

#include <string>

#include "pc/console.h"
#include "render/render.h"
#include "sync/torus_dvt.h"
#include "torus/scene.h"
#include "torus/torus_frame.h"

namespace Spinring {

using TorusScene::FaceCount;
using TorusScene::LastTorusFace;

void BuildScene() {
  TorusScene::BuildTorus();
  LastTorusFace = static_cast<std::int16_t>(FaceCount - 1);
  TorusScene::BuildRing();
  FaceCount = static_cast<std::int16_t>(FaceCount - 1);
}

void InitDisplay() {
  Renderer::EnterMode13();
  TorusFrame::LoadTorusPalette();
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
    } else {
      const std::int16_t c = TorusFrame::RingColour(Renderer::ScreenQuad[f].meanDepth);
      TorusFrame::DrawFlatFace(f, c, c);
    }
  }
  Renderer::StepAngles(2, 3, 1);
  TorusFrame::ShowFrame();
}

int RunSpinring() {
  if (!TorusDVT::DVT_Detect()) {
    pc::console::write(std::string(kNoPlayerMessage) + "\n");
    return 1;
  }
  // Start the song and let it run 25 ticks before the first frame.
  TorusDVT::DVT_Command0();
  TorusDVT::DVT_WaitForStart();
  BuildScene();
  InitDisplay();
  // The key is only seen, never read: it stays waiting for whatever reads the keyboard next.
  do {
    DrawFrame();
  } while (!pc::console::key_pressed());
  TorusFrame::FreeFrameBuffer();
  Renderer::LeaveMode13();
  return 0;
}

}  // namespace Spinring
