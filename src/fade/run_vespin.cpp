// VESPIN's run: load the picture in text mode, fade each half in and out, fade the frame in,
// run CALDUR, back to text mode.
#include <cstdio>

#include "fade/fade_levels.h"
#include "fade/vespin.h"
#include "gfx/mcganew.h"
#include "pc/dos.h"
#include "pc/regs.h"
#include "pc/time.h"
#include "picture_format/bmphead.h"
#include "picture_format/read_picture.h"

namespace Vespin {

namespace {
constexpr std::uint32_t kScreenBytes = 64000;
constexpr std::uint16_t kFrameFadeDelayMs = 100;

int Fail(const char* message) {
  std::fputs(message, stdout);
  std::fflush(stdout);
  return 1;
}

// All 256 DAC entries from a 768-byte table, through the video BIOS. VESPIN makes this call
// with its own register block rather than through MCGANEW's setpalette256: the part takes only
// the mode switches and VGAptr from the library.
void LoadPalette(pc::FarPtr table) {
  pc::REGS regs{};
  pc::SREGS segs{};
  regs.x.ax = 0x1012;
  regs.x.bx = 0;
  regs.x.cx = 256;
  regs.x.dx = table.off;
  segs.es = table.seg;
  pc::int86x(0x10, &regs, &regs, &segs);
}

void ZeroFill(pc::LocalBytes& bytes, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) bytes[k] = 0;
}

void FadeInAndOut(pc::FarPtr palette, pc::FarPtr palette2) {
  const auto step = [&](float j) { PictureFadeStep(palette, palette2, j); };
  PictureFadeIn(step);
  PictureFadeOut(step);
}
}  // namespace

int RunVespin() {
  const pc::FarPtr BackBuffer = pc::farmalloc(kScreenBytes);
  if (BackBuffer.is_null()) return Fail("Can't allocate memory.\n");
  // What a short file does not fill stays black.
  pc::block_fill(BackBuffer, 0, kScreenBytes);

  std::FILE* infile = pc::dos::open_file("caldur.bmp", "rb");
  if (infile == nullptr) return Fail("Can't open caldur.bmp\n");

  // The rows first, into the buffer top row first; then the colour table from offset 54.
  const std::int16_t hsize = ReadRowsOffset(infile);
  DosSeek(infile, hsize);
  for (std::int16_t y = 199; y >= 0; --y) pc::far_read(infile, BackBuffer + 320 * y, 320);

  pc::LocalBytes palette(kColourTableBytes);
  ReadColourTable(infile, palette.far());
  std::fclose(infile);

  MCGANEW::start_MCGA();
  pc::LocalBytes palette2(kColourTableBytes);
  ZeroFill(palette2, kColourTableBytes);
  LoadPalette(palette2.far());

  ShowUpperHalf(BackBuffer);
  FadeInAndOut(palette.far(), palette2.far());
  ShowLowerHalf(BackBuffer);  // while the palette is black
  FadeInAndOut(palette.far(), palette2.far());

  DrawFrame();
  FrameFadeIn([&](float j) {
    DoBeforeDrawWait();
    FramePalette(palette.far(), j);
    LoadPalette(palette.far());
    pc::delay(kFrameFadeDelayMs);
  });

  pc::dos::exec("caldur.exe");
  MCGANEW::finish_MCGA();
  return 0;
}

}  // namespace Vespin
