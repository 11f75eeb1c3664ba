// The host's capture server: each screen event of the machine written as an indexed PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "capture_server.h"
#include "fresh_directory.h"
#include "pc/pc.h"
#include "pc/testing.h"
#include "png/png_image.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A picture drawn through a far pointer and a palette loaded: the capture holds exactly the
// indices and the DAC, one file per screen event.
TEST(Capture, WritesEachScreenEventWithItsIndicesAndDac) {
  const test_support::FreshDirectory dir;
  pc::test::start_machine({.headless = true, .unpaced = true, .capture_dir = dir.path().string()});
  host::start_capture_server(dir.path().string());  // as the host of the machine does

  pc::REGS r{};
  r.h.ah = 0;
  r.h.al = 0x13;
  pc::int86(0x10, &r, &r);  // entering mode 13h is no event

  const pc::FarPtr frame = pc::farmalloc(64000);
  for (int i = 0; i < 64000; ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  pc::block_copy(pc::kVideoMemory, frame, 64000);

  pc::LocalBytes table(768);
  for (int i = 0; i < 768; ++i) table[i] = static_cast<std::uint8_t>((i * 5) & 63);
  pc::REGS p{};
  pc::SREGS s{};
  p.x.ax = 0x1012;
  p.x.bx = 0;
  p.x.cx = 256;
  s.es = table.far().seg;
  p.x.dx = table.far().off;
  pc::int86x(0x10, &p, &p, &s);

  pc::outp(pc::kDacWriteIndexPort, 0);
  for (int i = 0; i < 768; ++i) pc::outp(pc::kDacDataPort, static_cast<std::uint8_t>(63 - i % 64));

  r.h.ah = 0;
  r.h.al = 0x03;
  pc::int86(0x10, &r, &r);
  host::stop_capture_server();  // every event handed over is written

  EXPECT_EQ(files_in(dir.path()),
            (std::vector<std::string>{"000000-test-copy.png", "000001-test-dac.png",
                                      "000002-test-dac.png", "000003-test-leave.png"}));
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette{};
  ASSERT_TRUE(png::read_indexed_png((dir / "000001-test-dac.png").string(), pixels, palette));
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(pixels[i], frame[i]) << i;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette[i] >> 2, table[i]) << i;
  ASSERT_TRUE(png::read_indexed_png((dir / "000003-test-leave.png").string(), pixels, palette));
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette[i] >> 2, 63 - i % 64) << i;

  pc::test::stop_machine();
}

}  // namespace
