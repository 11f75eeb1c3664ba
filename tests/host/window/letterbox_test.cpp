// Where the 4:3 picture goes in a window, and what happens when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window/presenter.h"

namespace {

TEST(Letterbox, KeepsFourToThreeWithWholeSharpFactors) {
  struct Case {
    int width, height;
    host::Letterbox expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960, 4, 4}},  // the default window: 1280 x 800 sharp, then taller
      {1920, 1080, {240, 0, 1440, 1080, 4, 5}},  // bars left and right
      {640, 400, {53, 0, 533, 400, 1, 2}},       // 533.3 wide rounds down
      {300, 200, {16, 0, 267, 200, 1, 1}},       // smaller than 320: the smooth step shrinks it
      {800, 1000, {0, 200, 800, 600, 2, 3}},     // bars above and below
      {0, 0, {0, 0, 0, 0, 1, 1}},                // minimised: nothing to draw
  };
  for (const Case& c : cases) {
    host::Letterbox box = host::letterbox(c.width, c.height);
    EXPECT_EQ(box, c.expected) << c.width << " x " << c.height << ": got " << box.x << "," << box.y
                               << " " << box.width << "x" << box.height << " factors "
                               << box.scale_x << "," << box.scale_y;
  }
}

TEST(PresenterWithoutDisplay, OpenGivesAReasonInsteadOfAWindow) {
  // Without a display SDL would still find its offscreen or console drivers.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string why;
  EXPECT_EQ(host::Presenter::open("bramblix", {}, why), nullptr);
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
  // An X server named that is not there.
  setenv("DISPLAY", ":9999", 1);
  why.clear();
  EXPECT_EQ(host::Presenter::open("bramblix", {}, why), nullptr);
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
  unsetenv("DISPLAY");
}

}  // namespace
