// Where the 320 x 200 picture goes in a scaled recording's frame: scaled up by whole steps
// (every pixel a block of step_x x step_y, nearest neighbour, so every colour stays exactly the
// display's) as large as fits in the largest 4:3 box of the frame, and centred. The frame's
// pixels are square; what the picture does not cover is black bars. 1600 x 1200 (steps 5 x 6)
// holds it with no bars at exactly 4:3; 320 x 200 holds it pixel for pixel.
#pragma once

namespace recording {

struct PicturePlace {
  int x = 0;  // the picture's top left in the frame (even, for subsampled chroma)
  int y = 0;
  int step_x = 1;
  int step_y = 1;
  int width() const { return 320 * step_x; }
  int height() const { return 200 * step_y; }
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// For a frame of at least 320 x 200.
PicturePlace place_picture(int frame_width, int frame_height);

// Scales 320 x 200 indices by the place's steps into an indexed frame of `stride` bytes a row
// (the place inside it); `bars` fills the rest.
void scale_indices(const unsigned char* pixels, const PicturePlace& place, int frame_width,
                   int frame_height, unsigned char bars, unsigned char* frame, int stride);

}  // namespace recording
